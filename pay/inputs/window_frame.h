#pragma once

#include <vector>

class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace payinputs {

// Sizes a child window from its size in twips (the original's unit, taken a little larger for
// the program's fonts) and puts it at the cascade offset of the main window's area.
void SizeInTwips(QWidget &window, int width, int height, shell::frmMdi *mdi);

// Esc: clicks the first of the buttons that is shown and enabled.
void EscapeButton(const std::vector<QPushButton *> &buttons);

// Enter on a grid without an open cell: the next shown cell of the row, or the first of the
// next row after the last.
void StepToNextCell(QTableView &grid);

// The window became the active one: its name in the context and, unless its employee list is
// what shows, its own toolbar buttons by the user's rights.
void ShowInputWindowToolbar(shell::WorkingContext &context, shell::frmMdi *mdi, const QString &name,
                            bool ownToolbar);

// Whether a close may go on: while editing it asks the cancel question.
bool MayCloseInputWindow(shell::MessageService &messages, const QWidget &window, bool editing);

// After the window's first accepted close: its menu entry on again, the toolbar as before.
void ReleaseInputWindow(shell::frmMdi *mdi, const QString &entry, const QString &name);

} // namespace payinputs
