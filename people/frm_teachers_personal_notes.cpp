/*
 * Shows one free-text note for the employee that CurrentEmployee points to, and lets a user with
 * the right edit and save it. Loading always runs in two steps: ReadNote fetches from the
 * database, then ShowNote fills the heading, the text box and mNoteMasterId, so a failed read
 * changes nothing on screen. SetNoteBrowseMode switches between browse and edit through editing_,
 * which blocks moving, following the list and reloading while a note is typed. List moves arrive
 * through CurrentEmployee::changed and go through ReadEmployeesNote and shell::ReadShown; a read
 * that is stopped stays due through noteUnread_ and shell::KeepDue. Saving writes the text under
 * mNoteMasterId, and closeEvent refuses to close during a save or over unsaved typing.
 */
#include "people/frm_teachers_personal_notes.h"
#include "people/employee_step_bar.h"

#include "people/current_employee.h"
#include "people/teacher_store.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/main_window.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace people {

namespace {

// Window key shared by the object name, closing by program, the rights lookup, the toolbar, edit
// locking and context_.ActiveFormName.
const QString kNotesWindowName = QStringLiteral("frmTeachersPersonalNotes");
// NoteTyped cuts the text back to this many characters.
constexpr int kMostCharacters = 10000;
// Location names given to shell::ReadShown: one for reads made at activation, one for reads that
// follow the list.
const char *const kNotesActivateLocation = "frmTeachersPersonalNotes_Form_Activate";
const char *const kNotesFollowLocation = "frmTeachersPersonalNotes_EmployeeMoved";

using shell::CommandButton;

} // namespace

frmTeachersPersonalNotes::frmTeachersPersonalNotes(shell::WorkingContext &context,
                                                   shell::MessageService &messages,
                                                   shell::frmMdi &mdi, CurrentEmployee &employee,
                                                   QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi), employee_(&employee)
{
    setObjectName(kNotesWindowName);
    setWindowTitle(QStringLiteral("Προσωπικές Παρατηρήσεις Εργαζόμενου"));
    setWindowIcon(mdi.windowIcon());

    // Only the widget pointers are kept from the bar; the widgets get their parent when the
    // layouts below are installed on the window.
    const people::EmployeeStepBar bar = people::MakeEmployeeStepBar();
    cmdPrevious = bar.cmdPrevious;
    cmdNext = bar.cmdNext;
    lbGeneral = bar.lbGeneral;
    tbPersonalNotes = new QPlainTextEdit;
    tbPersonalNotes->setObjectName(QStringLiteral("tbPersonalNotes"));
    // With no wrapping and both scroll bars always shown, long lines scroll sideways instead of
    // breaking.
    tbPersonalNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tbPersonalNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tbPersonalNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only until EditClicked switches to edit mode.
    tbPersonalNotes->setReadOnly(true);
    cmdEdit = CommandButton(QStringLiteral("cmdEdit"), QStringLiteral("Διόρθωση"));
    cmdSave = CommandButton(QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = CommandButton(QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));
    cmdExit = CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));

    auto *heading = new QHBoxLayout;
    heading->addWidget(cmdPrevious);
    heading->addWidget(lbGeneral, 1);
    heading->addWidget(cmdNext);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(heading);
    layout->addWidget(tbPersonalNotes, 1);
    layout->addLayout(buttons);

    connect(cmdPrevious, &QToolButton::clicked, this, &frmTeachersPersonalNotes::PreviousClicked);
    connect(cmdNext, &QToolButton::clicked, this, &frmTeachersPersonalNotes::NextClicked);
    connect(cmdEdit, &QPushButton::clicked, this, &frmTeachersPersonalNotes::EditClicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersPersonalNotes::SaveTeacherNote);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersPersonalNotes::CancelClicked);
    // The exit goes through CloseWindowByProgram instead of close(); closeEvent asks its questions
    // only when ClosedByProgram is false.
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { CloseWindowByProgram(mdi_, kNotesWindowName); });
    // ShowNote raises loading_ around its own changes, so only typing counts as a change here.
    connect(tbPersonalNotes, &QPlainTextEdit::textChanged, this,
            &frmTeachersPersonalNotes::NoteTyped);
    // Every move or re-read of the list reaches EmployeeMoved.
    connect(&employee, &CurrentEmployee::changed, this, &frmTeachersPersonalNotes::EmployeeMoved);
    // Activated receives the way the window was made active, which ReadAfterActivation uses to
    // time its read.
    shell::WhenMadeActiveIn(*mdi_.MdiArea(), *this,
                            [this](shell::ActivatedBy by) { Activated(by); });

    // The menu entry stays disabled while this window is open; closeEvent decides whether to
    // enable it again.
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), false);
    shell::ShowCommandButtons({cmdSave, cmdCancel}, false);
    // The note is loaded before the rights are read, and mNoteRights must be set before
    // ApplyNoteEditRight reads it.
    LoadTeachers();
    mNoteRights = shell::GetUserRights(context_, kNotesWindowName);
    ApplyNoteEditRight();
    EnableNoteMoves();
    // Until the first change of mode the note stands out from an editable one.
    QPalette palette = tbPersonalNotes->palette();
    // A QColor::darker factor of 105 gives a base about 5% darker than the window colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(105));
    tbPersonalNotes->setPalette(palette);

    // The filter is installed on the window and on each child that exists now, so F1,
    // PageUp/PageDown and Escape are caught even while the text box has the focus. Children
    // created later are not covered.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

QSize frmTeachersPersonalNotes::sizeHint() const
{
    return {8550 / 15, 4550 / 15};
}

void frmTeachersPersonalNotes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Cascaded placement happens on the first show only; later shows keep the position the user
    // left.
    if (placed_)
        return;
    placed_ = true;
    shell::PlaceCascaded(*this, mdi_);
}

void frmTeachersPersonalNotes::LoadTeachers()
{
    // Read before anything shown changes: a read that fails leaves the window on the employee
    // and the note it showed, never one's note under another's name.
    ShowNote(ReadNote());
}

QString frmTeachersPersonalNotes::ReadNote() const
{
    // employee_ is a QPointer and becomes null once the CurrentEmployee is destroyed. In that
    // case, or with no employee, the result is an empty string and the database is not touched.
    const bool any = employee_ && employee_->HasEmployee();
    return any ? ReadTeacherNote(context_.AppDatabase, employee_->Id()) : QString();
}

void frmTeachersPersonalNotes::ShowNote(const QString &note)
{
    const bool any = employee_ && employee_->HasEmployee();
    // setPlainText and clear emit textChanged; loading_ keeps NoteTyped from counting these as
    // typing.
    loading_ = true;
    if (!any) {
        lbGeneral->clear();
        // mNoteMasterId records whose note is shown. SaveTeacherNote writes under it, and
        // Activated compares it with the list's LinkMasterId.
        mNoteMasterId = 0;
        tbPersonalNotes->clear();
    } else {
        lbGeneral->setText(employee_->SurName() + QLatin1Char(' ') + employee_->Name() +
                           QLatin1Char(' ') + employee_->FathersName());
        mNoteMasterId = employee_->Id();
        tbPersonalNotes->setPlainText(note);
    }
    loading_ = false;
    // A fresh showing clears both flags, which also ends a pending KeepDue retry.
    mNoteChanged = false;
    noteUnread_ = false;
}

void frmTeachersPersonalNotes::NoteTyped()
{
    if (loading_)
        return;
    // The note holds at most as many characters as are stored.
    if (tbPersonalNotes->document()->characterCount() - 1 > kMostCharacters) {
        const QString text = tbPersonalNotes->toPlainText().left(kMostCharacters);
        // Prevents setPlainText from re-entering this method through textChanged.
        loading_ = true;
        tbPersonalNotes->setPlainText(text);
        tbPersonalNotes->moveCursor(QTextCursor::End);
        loading_ = false;
    }
    // Set even after a cut, since the text still differs from what was loaded.
    mNoteChanged = true;
}

void frmTeachersPersonalNotes::SetNoteBrowseMode(bool browse)
{
    // editing_ is the flag the commands, the list following and the reads check.
    editing_ = !browse;
    // Both move buttons go off in either mode; only EnableNoteMoves turns them on again, by
    // position, after a return to browse.
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    shell::ShowCommandButtons({cmdEdit, cmdExit}, browse);
    shell::ShowCommandButtons({cmdSave, cmdCancel}, !browse);
    tbPersonalNotes->setReadOnly(browse);
    QPalette palette = tbPersonalNotes->palette();
    // Browse mode takes the button colour; edit mode takes the application's normal base colour.
    palette.setColor(QPalette::Base, browse ? palette.color(QPalette::Button)
                                            : QApplication::palette().color(QPalette::Base));
    tbPersonalNotes->setPalette(palette);
    // The lock is taken while editing and released on the way back to browse.
    shell::LockForEdit(mdi_, kNotesWindowName, !browse);
    if (browse) {
        EnableNoteMoves();
        ApplyNoteEditRight();
    }
}

void frmTeachersPersonalNotes::EnableNoteMoves()
{
    const bool rows = employee_ && employee_->HasEmployee();
    // Next is off at the last employee and Previous at the first; both are off when there is no
    // employee.
    cmdNext->setEnabled(rows && !employee_->IsLast());
    cmdPrevious->setEnabled(rows && !employee_->IsFirst());
}

void frmTeachersPersonalNotes::ApplyNoteEditRight()
{
    // The edit button follows right 1 of the rights read in the constructor.
    cmdEdit->setEnabled(shell::HasRight(mNoteRights, 1));
}

void frmTeachersPersonalNotes::Activated(shell::ActivatedBy by)
{
    // Recorded even when the rest of the activation is skipped.
    context_.ActiveFormName = kNotesWindowName;
    // The main window closes the database before it lets go of its windows.
    if (editing_ || !context_.AppDatabase.isOpen())
        return;
    mdi_.SetToolbarForForm(kNotesWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    ApplyNoteEditRight();
    // The note of an employee chosen meanwhile is read once the click that made the window
    // active has acted on the note shown; a hold is told once for as long as it lasts, and the
    // window goes on with what it showed.
    if (employee_ && employee_->LinkMasterId() != mNoteMasterId)
        shell::ReadAfterActivation(*this, by, [this] {
            // Checked again when the read actually runs, since a list move or another read may
            // have brought the note up to date since the read was scheduled; true means nothing is
            // left to do.
            if (!employee_ || employee_->LinkMasterId() == mNoteMasterId)
                return true;
            return ReadEmployeesNote(kNotesActivateLocation);
        });
    // Focus goes to the note only when the box is enabled.
    if (tbPersonalNotes->isEnabled())
        tbPersonalNotes->setFocus(Qt::OtherFocusReason);
}

// The employees window's list moved or was read again: its employee's note, unless a note is
// being edited, as a read that the clerk did not ask for, so that a hold is told once for every
// window that follows the list. A read the hold stopped stays due until it goes through;
// meanwhile the window shows the employee and the note it showed.
void frmTeachersPersonalNotes::EmployeeMoved()
{
    // While a note is typed, list moves are ignored, so the save still goes to mNoteMasterId and
    // not to the list's new employee.
    if (editing_)
        return;
    if (ReadEmployeesNote(kNotesFollowLocation))
        return;
    // The KeepDue retry stops as soon as the flag is cleared, for example by a later ShowNote, or
    // when its own read succeeds.
    noteUnread_ = true;
    shell::KeepDue(*this,
                   [this] { return !noteUnread_ || ReadEmployeesNote(kNotesFollowLocation); });
}

bool frmTeachersPersonalNotes::ReadEmployeesNote(const char *location)
{
    // Reports true so that callers treat edit mode as having nothing due.
    if (editing_)
        return true;
    // ReadShown runs LoadTeachers and is given the window title, the location and two texts to
    // report a stopped read; its result is returned to the caller.
    const bool read =
        shell::ReadShown(mdi_,
                         {windowTitle(), QString::fromLatin1(location),
                          QStringLiteral("οι σημειώσεις του εργαζομένου δεν διαβάστηκαν ξανά"),
                          QStringLiteral("Το παράθυρο δείχνει τις σημειώσεις όπως ήταν.")},
                         [this] { LoadTeachers(); });
    // The move buttons are brought in line with the list whether or not the read went through.
    EnableNoteMoves();
    return read;
}

// The note as stored, read again at the clerk's word (a cancel, a save refused).
void frmTeachersPersonalNotes::ShowStoredNote()
{
    // Errors are reported instead of passed on; since LoadTeachers reads before it shows anything,
    // the window keeps what it showed.
    try {
        LoadTeachers();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QString(), error);
    }
    EnableNoteMoves();
}

void frmTeachersPersonalNotes::EditClicked()
{
    // Repeats the conditions the button state reflects, because the command can also be called
    // directly.
    if (editing_ || !shell::HasRight(mNoteRights, 1) || !employee_ || !employee_->HasEmployee())
        return;
    SetNoteBrowseMode(false);
    tbPersonalNotes->setFocus(Qt::OtherFocusReason);
}

void frmTeachersPersonalNotes::SaveTeacherNote()
{
    if (!editing_)
        return;
    // With nothing typed the edit simply ends, without a write.
    if (!mNoteChanged) {
        SetNoteBrowseMode(true);
        return;
    }
    // Cleared before the write; the hold branch sets it again.
    mNoteChanged = false;
    // While set, closeEvent refuses user closes, and pgfrmTeachersPersonalNotesIsBusyNow reports
    // true.
    mNoteBusy = true;
    try {
        // The wait cursor lasts for the scope of the write.
        const shell::WaitCursor wait;
        // The note is written under the employee shown when editing began, whatever the list shows
        // now.
        WriteTeacherNote(context_.AppDatabase, mNoteMasterId, tbPersonalNotes->toPlainText());
    } catch (const std::exception &error) {
        mNoteBusy = false;
        // Another workstation's hold: the note stays as typed, in edit, for another save.
        if (shell::ToldBusySave(messages_, windowTitle(),
                                QStringLiteral("η παρατήρηση δεν αποθηκεύτηκε"), error)) {
            // Keeping the change flag means the next Save writes again and a Cancel or close still
            // asks first.
            mNoteChanged = true;
            return;
        }
        // Its employee deleted elsewhere, the note has nowhere to go: the window shows what is
        // stored.
        if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
            SetNoteBrowseMode(true);
            ShowStoredNote();
            return;
        }
        // In any other failure the edit is left without returning to browse mode: other forms are
        // enabled again and the window is closed by program, so closeEvent asks nothing.
        editing_ = false;
        shell::ShowException(messages_, windowTitle(), QString(), error);
        shell::EnableOtherForms(mdi_, kNotesWindowName, true);
        CloseWindowByProgram(mdi_, kNotesWindowName);
        return;
    }
    // Browse mode is restored after a successful write, and only then is the busy flag cleared.
    SetNoteBrowseMode(true);
    mNoteBusy = false;
}

void frmTeachersPersonalNotes::CancelClicked()
{
    if (!editing_)
        return;
    // With nothing typed the edit ends without asking.
    if (!mNoteChanged) {
        SetNoteBrowseMode(true);
        return;
    }
    // The default answer is No; declining keeps the window in edit with the typing intact.
    if (!messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::No))
        return;
    // The stored note is read before the edit ends: a read that a hold or a fault stops keeps
    // the clerk's typing in edit mode, to cancel again, never shown as stored.
    QString stored;
    try {
        // Read while still in edit mode, so a failure can return and leave the edit as it is.
        stored = ReadNote();
    } catch (const std::exception &error) {
        // A hold gets its own message; any other error is shown in full. In both cases the window
        // stays in edit.
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(), QString(), error);
        return;
    }
    // Back to browse first, then the stored text replaces the typing, then the move buttons follow
    // the list's position.
    SetNoteBrowseMode(true);
    ShowNote(stored);
    EnableNoteMoves();
}

void frmTeachersPersonalNotes::NextClicked()
{
    // Refused while editing or at the last employee. The note itself is read by EmployeeMoved when
    // the employee signals a change.
    if (editing_ || !employee_ || employee_->IsLast())
        return;
    employee_->MoveNext();
    EnableNoteMoves();
}

void frmTeachersPersonalNotes::PreviousClicked()
{
    if (editing_ || !employee_ || employee_->IsFirst())
        return;
    employee_->MovePrevious();
    EnableNoteMoves();
}

void frmTeachersPersonalNotes::closeEvent(QCloseEvent *event)
{
    // Questions are asked only when the close did not come through CloseWindowByProgram.
    if (!ClosedByProgram(*this)) {
        // A running save cannot be interrupted by the user.
        if (mNoteBusy) {
            event->ignore();
            return;
        }
        // Unsaved typing needs a Yes; No keeps the window open.
        if (editing_ && mNoteChanged &&
            !messages_.Question(windowTitle(),
                                QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                                shell::Answer::No)) {
            event->ignore();
            return;
        }
    }
    try {
        // The menu entry comes back only when the employee list window is open and an employee is
        // current.
        const bool listOpen = OpenEmployeeList(mdi_) != nullptr;
        mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_2"),
                             listOpen && employee_ && employee_->HasEmployee());
        shell::RestoreAfterChangeDialog(mdi_, kNotesWindowName);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QString(), error);
    }
    // The close goes ahead even if restoring the other windows failed.
    event->accept();
}

bool frmTeachersPersonalNotes::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    // F1 is swallowed.
    case Qt::Key_F1:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // PageUp/PageDown with no modifier click Previous/Next. With modifiers they are still
        // consumed, but nothing happens.
        if (key->modifiers() == Qt::NoModifier) {
            // Clicking only an enabled button means the button state decides whether a move is
            // allowed.
            QToolButton *move = key->key() == Qt::Key_PageUp ? cmdPrevious : cmdNext;
            if (move->isEnabled())
                move->click();
        }
        return true;
    case Qt::Key_Escape:
        (editing_ ? cmdCancel : cmdExit)->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace people
