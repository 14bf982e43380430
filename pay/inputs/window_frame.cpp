/*
 * Gives the input child windows their shared behaviour: sizing from twips inside the main window's
 * area, Esc and Enter handling on buttons and grids, and the steps run on activation, close and
 * release that switch the main window's toolbar and menu entry.
 */
#include "pay/inputs/window_frame.h"

#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace payinputs {

void SizeInTwips(QWidget &window, int width, int height, shell::frmMdi *mdi)
{
    // At 12 twips per pixel, 7200×4800 twips becomes 600×400, but never smaller than the window's
    // minimum size hint.
    const QSize wanted = QSize(width / 12, height / 12).expandedTo(window.minimumSizeHint());
    auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    if (!frame) {
        window.resize(wanted);
        return;
    }
    // The frame keeps the margin it has now: a 620×430 frame around a 600×400 window that wants
    // 700×500 becomes 720×530.
    const QSize frameSize = frame->size() - window.size() + wanted;
    if (mdi) {
        const int offset = shell::CascadeOffset(*mdi);
        shell::PlaceInArea(*frame, frameSize, QPoint(offset, offset));
    } else {
        shell::PlaceInArea(*frame, frameSize);
    }
}

void EscapeButton(const std::vector<QPushButton *> &buttons)
{
    for (QPushButton *button : buttons)
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
}

void StepToNextCell(QTableView &grid)
{
    QAbstractItemModel *model = grid.model();
    const QModelIndex current = grid.currentIndex();
    if (!model || !current.isValid())
        return;
    int row = current.row();
    int column = current.column();
    // Hidden columns are skipped, and the walk wraps to column 0 of the next row; past the last
    // row nothing moves.
    do {
        if (++column >= model->columnCount()) {
            column = 0;
            if (++row >= model->rowCount())
                return;
        }
    } while (grid.isColumnHidden(column));
    grid.setCurrentIndex(model->index(row, column));
}

void ShowInputWindowToolbar(shell::WorkingContext &context, shell::frmMdi *mdi, const QString &name,
                            bool ownToolbar)
{
    context.ActiveFormName = name;
    if (mdi && ownToolbar) {
        mdi->SetToolbarForForm(name, true);
        shell::FindUserUseAuthoritiesToolBar(*mdi);
    }
}

bool MayCloseInputWindow(shell::MessageService &messages, const QWidget &window, bool editing)
{
    // When not editing there is no question at all; when editing, the question defaults to Yes.
    return !editing || messages.Question(window.windowTitle(),
                                         QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                                         shell::Answer::Yes);
}

void ReleaseInputWindow(shell::frmMdi *mdi, const QString &entry, const QString &name)
{
    if (!mdi)
        return;
    mdi->SetEntryEnabled(entry, true);
    mdi->RestoreAfterChangeDialog(name);
}

} // namespace payinputs
