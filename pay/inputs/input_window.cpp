/*
 * Builds and runs the frame that the hours and loans windows share around an employee selection
 * panel. The constructor makes the panel. A subclass then calls NewCard, NewCommandStrip and
 * LayCommands to make its widgets, and FinishFrame last, which lays them out and filters the keys
 * of every child. ShowCard and LockOtherWindows switch into and out of editing, and editing_
 * decides whether a close asks first. Closing releases the window's menu entry and emits unloaded
 * once.
 */
#include "pay/inputs/input_window.h"

#include "pay/inputs/window_frame.h"
#include "shell/context/wait_cursor.h"
#include "shell/controls/named_widget.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace payinputs {

InputWindow::InputWindow(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi *mdi, Frame frame, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi), frame_(std::move(frame))
{
    // The wait cursor lasts while the panel is built.
    shell::WaitCursor wait;
    setObjectName(frame_.name);
    setWindowTitle(frame_.title);
    if (mdi_)
        setWindowIcon(mdi_->windowIcon());
    panel_ = new EmployeeSelectionPanel(frame_.variant, context_, messages_, mdi_, frame_.name,
                                        frame_.caption, this);
    // Whenever the panel's filters show or hide, the card leaves and the panel returns. The
    // command strip is shown and enabled only while the filters are hidden, and the title becomes
    // the caption.
    panel_->onFiltersShown = [this](bool shown) {
        ssNewEdit->hide();
        panel_->show();
        sspCommand->setVisible(!shown);
        sspCommand->setEnabled(!shown);
        setWindowTitle(frame_.caption);
    };
    connect(panel_, &EmployeeSelectionPanel::closeRequested, this, &QWidget::close);
}

InputWindow::~InputWindow() = default;

QWidget *InputWindow::NewCard()
{
    ssNewEdit = shell::Named(new QTabWidget(this), "ssNewEdit");
    auto *page = new QWidget(ssNewEdit);
    lbGeneral = shell::Named(new QLabel(QStringLiteral("Εργαζόμενος"), page), "lbGeneral");
    lbGeneral->setAlignment(Qt::AlignCenter);
    lbGeneral->setFrameShape(QFrame::Box);
    lbGeneral->setAutoFillBackground(true);
    // The employee heading takes the palette's tooltip colours.
    QPalette tip = lbGeneral->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    lbGeneral->setPalette(tip);
    lbGeneral->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return page;
}

QFrame *InputWindow::NewCommandStrip()
{
    sspCommand = shell::Named(new QFrame(this), "sspCommand");
    sspCommand->setFrameShape(QFrame::StyledPanel);
    return sspCommand;
}

void InputWindow::LayCommands(std::initializer_list<QPushButton *> buttons)
{
    // The navigator sits on the left, and a stretch pushes the buttons to the right in the order
    // given.
    auto *commands = new QHBoxLayout(sspCommand);
    commands->setContentsMargins(4, 2, 4, 2);
    commands->addWidget(panel_->Navigator());
    commands->addStretch(1);
    for (QPushButton *button : buttons) {
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
}

void InputWindow::FinishFrame(QTableView *grid, std::vector<QPushButton *> escapeButtons)
{
    grid_ = grid;
    escapeButtons_ = std::move(escapeButtons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel_, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspCommand);

    // The window opens on the panel; the card and the strip stay hidden until ShowCard or
    // onFiltersShown shows them.
    ssNewEdit->hide();
    sspCommand->hide();
    // The window's menu entry is turned off until the window closes.
    if (mdi_)
        mdi_->SetEntryEnabled(frame_.entry, false);
    // Only the children that exist now are filtered, so FinishFrame must come after every widget
    // is made.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void InputWindow::LockOtherWindows(bool editing)
{
    if (!mdi_)
        return;
    // Other windows and this window's toolbar come back only when editing is false.
    shell::EnableOtherForms(*mdi_, frame_.name, !editing);
    mdi_->SetToolbarForForm(frame_.name, !editing);
    shell::FindUserUseAuthoritiesToolBar(*mdi_);
}

void InputWindow::StoredInThisEvent()
{
    if (mdi_)
        shell::StoredInThisEvent(*mdi_, windowTitle());
}

void InputWindow::ShowCard(bool editing)
{
    panel_->setVisible(!editing);
    ssNewEdit->setVisible(editing);
    if (editing)
        ssNewEdit->raise();
    editing_ = editing;
}

void InputWindow::CloseAfterFailedSave(const QString &location, const std::exception &error)
{
    // editing_ is cleared first, so the close below is treated as a close while not editing.
    editing_ = false;
    shell::ShowException(messages_, windowTitle(), location, error);
    if (mdi_)
        shell::EnableOtherForms(*mdi_, frame_.name, true);
    close();
}

void InputWindow::ReadListAfterRecordGone()
{
    try {
        // A failed read is shown under the name "_ReadList" rather than thrown.
        panel_->ReadListAgain();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), frame_.name + QStringLiteral("_ReadList"),
                             error);
    }
}

void InputWindow::cmdExit_Click()
{
    panel_->ShowFilterPanel(true);
    if (auto *order = panel_->findChild<QComboBox *>(QStringLiteral("cmbOrder")))
        order->setFocus();
}

void InputWindow::Activated()
{
    // The toolbar is set for input when the filters are hidden or the card is visible.
    ShowInputWindowToolbar(context_, mdi_, frame_.name,
                           !panel_->FiltersShown() || ssNewEdit->isVisible());
}

bool InputWindow::event(QEvent *event)
{
    // The window connects to its frame's activation when it enters the MDI frame; UniqueConnection
    // keeps a later parent change from connecting twice.
    if (event->type() == QEvent::ParentChange) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(frame, &QMdiSubWindow::aboutToActivate, this, &InputWindow::Activated,
                    Qt::UniqueConnection);
    } else if (event->type() == QEvent::Show && !sized_) {
        // The size in twips is applied only on the first show, then the toolbar is set as if the
        // window were activated.
        sized_ = true;
        SizeInTwips(*this, frame_.widthTwips, frame_.heightTwips, mdi_);
        Activated();
    }
    return QWidget::event(event);
}

void InputWindow::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window as it is.
    if (!MayCloseInputWindow(messages_, *this, editing_)) {
        event->ignore();
        return;
    }
    event->accept();
    // A second accepted close does nothing more, so the entry is released and unloaded is emitted
    // only once.
    if (unloaded_)
        return;
    unloaded_ = true;
    editing_ = false;
    ReleaseInputWindow(mdi_, frame_.entry, frame_.name);
    emit unloaded();
}

bool InputWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter steps on once the grid has taken it: an open cell commits and closes its editor
        // first (queued by the editor), and stepping at once would close that editor twice.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == grid_) {
            // QPointer lets the queued step skip a grid that was deleted meanwhile.
            QPointer<QTableView> grid = grid_;
            QTimer::singleShot(0, this, [grid] {
                if (grid)
                    StepToNextCell(*grid);
            });
            return true;
        }
        // While the card is visible, F1, Page Up and Page Down are swallowed.
        if ((key == Qt::Key_F1 || key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
            ssNewEdit->isVisible())
            return true;
        // Esc inside a table view is left to the table.
        if (key == Qt::Key_Escape && !qobject_cast<QTableView *>(watched)) {
            std::vector<QPushButton *> buttons = escapeButtons_;
            buttons.push_back(panel_->findChild<QPushButton *>(QStringLiteral("cmdExitFilters")));
            EscapeButton(buttons);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && mdi_) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a release with Alt alone is offered as a main-window shortcut; when
        // GlobalShortcutKeys leaves the code at 0, the key stops here.
        if (key->modifiers() == Qt::AltModifier) {
            int code = key->key();
            shell::GlobalShortcutKeys(*mdi_, code);
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace payinputs
