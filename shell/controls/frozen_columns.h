#pragma once

class QTableView;

namespace shell {

// Keeps the first `count` columns of a grid in place while the others scroll sideways: a second
// view over the same model and selection lies over them (the grid's left split). The second view
// is named after the grid with "Frozen" appended, takes no focus and follows the grid's column
// widths, row heights, hidden columns and vertical scrolling; over a record list it takes a press
// on the list's row as the grid does (ReadAgainOnPress). Call after the grid has its model.
QTableView *FreezeColumns(QTableView &grid, int count);

} // namespace shell
