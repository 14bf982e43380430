#pragma once

#include <initializer_list>

class QPushButton;
class QTableView;
class QWidget;

namespace shell {
class frmMdi;
}

namespace payinputs {

// Sizes a child window from its size in twips (the original's unit, taken a little larger for
// the program's fonts) and puts it at the cascade offset of the main window's area.
void SizeInTwips(QWidget &window, int width, int height, shell::frmMdi *mdi);

// Esc: clicks the first of the buttons that is shown and enabled.
void EscapeButton(std::initializer_list<QPushButton *> buttons);

// Enter on a grid without an open cell: the next shown cell of the row, or the first of the
// next row after the last.
void StepToNextCell(QTableView &grid);

} // namespace payinputs
