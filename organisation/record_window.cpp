/*
 * Base of the organisation's record windows: a RecordList shown in a table, a tabbed card, a
 * navigator and a panel of command buttons that switches between browse and edit modes. Subclasses
 * supply the SQL and columns, captions, card loading and locking, and the save and delete bodies.
 * They then call FinishLoad, which reads the user's rights and opens the list. The first show
 * positions the list and locks the card, and each later move of the list loads the card unless
 * editing. shownId_ tracks the row the card shows, and Edit and Delete are enabled only while it
 * matches the list's row.
 */
#include "organisation/record_window.h"

#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace organisation {

namespace {

QPushButton *NewButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Sizes a window given in twips by dividing each side by 12; for example, 6000 by 4800 becomes 500
// by 400 pixels. A window without an MDI frame is resized directly. Inside a QMdiSubWindow, the
// frame receives its own border plus the wanted size and is placed in the MDI area, at the main
// window's cascade offset when there is one.
void ResizeInFrame(QWidget &window, const QSize &twips, const shell::frmMdi *mdi)
{
    // The program's fonts are larger than the original's, so a twip is taken a little larger.
    const QSize wanted(twips.width() / 12, twips.height() / 12);
    auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    if (!frame) {
        window.resize(wanted);
        return;
    }
    // The border is the frame size minus the widget size, and the wanted size is first grown to
    // the minimum size hint. For example, a 530 by 430 frame around a 500 by 400 widget, wanting
    // 520 by 560, becomes 550 by 590.
    const QSize size = frame->size() - window.size() + wanted.expandedTo(window.minimumSizeHint());
    if (!mdi) {
        shell::PlaceInArea(*frame, size);
        return;
    }
    const int offset = shell::CascadeOffset(*mdi);
    shell::PlaceInArea(*frame, size, QPoint(offset, offset));
}

// A line edit stays enabled but read only, so its text can still be selected; any other input is
// disabled instead. The base colour becomes LockedColour while locked and goes back to the style's
// standard base colour when unlocked.
void LockInput(QWidget *input, bool locked)
{
    if (auto *line = qobject_cast<QLineEdit *>(input))
        line->setReadOnly(locked);
    else
        input->setEnabled(!locked);
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, locked
                                         ? RecordWindow::LockedColour()
                                         : input->style()->standardPalette().color(QPalette::Base));
    input->setPalette(palette);
}

RecordWindow::RecordWindow(Names names, shell::WorkingContext &context,
                           shell::MessageService &messages, shell::frmMdi &mdi, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(&mdi), names_(std::move(names))
{
    setObjectName(names_.window);
    setWindowIcon(mdi.windowIcon());
    // The list has to exist before BuildFrame, which gives it to the navigator and connects its
    // repositioned signal.
    list_ = new shell::RecordList(context_.AppDatabase, this);
    BuildFrame();
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::BuildFrame()
{
    tdbg = new QTableView(this);
    tdbg->setObjectName(QStringLiteral("tdbg"));
    tdbg->verticalHeader()->setVisible(false);
    tdbg->horizontalHeader()->setHighlightSections(false);
    // Tab leaves the list: hiding the list while it has the focus must not move its row.
    tdbg->setTabKeyNavigation(false);
    ssNewEdit = new QTabWidget(this);
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));

    sspCommand = new QFrame(this);
    sspCommand->setObjectName(QStringLiteral("sspCommand"));
    sspCommand->setFrameShape(QFrame::StyledPanel);
    sspCommand->setFrameShadow(QFrame::Raised);
    lbRowsFrom = new QLabel(QStringLiteral("Εγγραφή:"), sspCommand);
    lbRowsFrom->setObjectName(QStringLiteral("lbRowsFrom"));
    dDsNavigator = new shell::RecordNavigator(*list_, sspCommand);
    dDsNavigator->setObjectName(QStringLiteral("dDs"));
    dDsNavigator->setFixedWidth(150);
    lbRows = new QLabel(QStringLiteral("Από:"), sspCommand);
    lbRows->setObjectName(QStringLiteral("lbRows"));
    lbRows->setMinimumWidth(60);
    cmdNew = NewButton(sspCommand, QStringLiteral("cmdNew"), QStringLiteral("Νέα Εγγραφή"));
    cmdEdit = NewButton(sspCommand, QStringLiteral("cmdEdit"), QStringLiteral("Διόρθωση"));
    cmdDelete = NewButton(sspCommand, QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdExit = NewButton(sspCommand, QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));
    cmdSave = NewButton(sspCommand, QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = NewButton(sspCommand, QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));

    auto *panel = new QHBoxLayout(sspCommand);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->addWidget(lbRowsFrom);
    panel->addWidget(dDsNavigator);
    panel->addWidget(lbRows);
    panel->addStretch(1);
    for (QPushButton *button : {cmdNew, cmdEdit, cmdDelete, cmdExit, cmdSave, cmdCancel})
        panel->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The list and the card take equal stretch in the layout; ShowViewOfChoice and ShowCardForEdit
    // keep only one of them visible at a time.
    layout->addWidget(tdbg, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspCommand);

    connect(list_, &shell::RecordList::repositioned, this, &RecordWindow::ListRepositioned);
    connect(cmdNew, &QPushButton::clicked, this, &RecordWindow::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &RecordWindow::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &RecordWindow::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &RecordWindow::cmdCancel_Click);
}

QWidget *RecordWindow::AddCardTab(const QString &title)
{
    auto *page = new QWidget(ssNewEdit);
    // Tabs are named by their index when added, so the first one is ssNewEdit_Tab0.
    page->setObjectName(QStringLiteral("ssNewEdit_Tab%1").arg(ssNewEdit->count()));
    ssNewEdit->addTab(page, title);
    return page;
}

void RecordWindow::SetListColumns(std::vector<shell::GridColumn> columns)
{
    // The columns have to be set before ShowRecordList binds the list to the table; the last
    // column then stretches to fill the table's width.
    list_->SetColumns(std::move(columns));
    shell::ShowRecordList(*tdbg, *list_);
    tdbg->horizontalHeader()->setStretchLastSection(true);
}

void RecordWindow::FinishLoad()
{
    // Called by the subclass once its card and columns exist. loaded_ is cleared so that the first
    // show positions the list.
    shell::WaitCursor wait;
    setWindowTitle(BrowseCaption());
    editing_ = false;
    loaded_ = false;
    loadOnReposition_ = false;
    ShowModeButtons(false);
    // Only children that exist at this point get the filter that handles Escape and the paging
    // keys.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Rights that cannot be read allow nothing.
    rights_ = QStringLiteral("fff");
    try {
        // The rights are read before the list opens; if the read fails, it is reported and the
        // "fff" default stays.
        rights_ = shell::GetUserRights(context_, names_.window);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), names_.window + QStringLiteral("_Form_Load"),
                             error);
    }
    try {
        // A window with a menu entry disables it while open, and closeEvent enables it again;
        // windows without one skip both steps.
        if (mdi_ && !names_.menuEntry.isEmpty())
            mdi_->SetEntryEnabled(names_.menuEntry, false);
        ApplyRightsToButtons();
        list_->SetRecordSource(names_.listSql);
        list_->Refresh();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), names_.window + QStringLiteral("_Form_Load"),
                             error);
    }
}

// --- The list ------------------------------------------------------------------------------

db::Database &RecordWindow::ListDatabase()
{
    return list_->Database();
}

std::vector<shell::ListColumn> RecordWindow::ListColumns() const
{
    std::vector<shell::ListColumn> columns;
    for (const shell::GridColumn &column : list_->Columns()) {
        shell::ListColumn listed{column.caption, column.field};
        if (column.kind == shell::GridColumn::Kind::Number)
            listed.kind = shell::ListColumn::Kind::Number;
        else if (column.kind == shell::GridColumn::Kind::Date)
            listed.kind = shell::ListColumn::Kind::Date;
        listed.visible = !column.hidden;
        columns.push_back(listed);
    }
    return columns;
}

QString RecordWindow::ListRecordSource() const
{
    return list_->RecordSource();
}

void RecordWindow::SetListRecordSource(const QString &sql)
{
    // A read that fails leaves the list and the card as they were.
    list_->RefreshWith(sql);
    ShowCount();
}

std::int64_t RecordWindow::ListId() const
{
    // An empty list gives 0. Zero is also the value shownId_ holds when the card shows nothing,
    // and the value currentId_ holds for a new record.
    return list_->IsEmpty() ? 0 : list_->Field(QStringLiteral("Id")).toInt();
}

// Runs on each move of the list, and does nothing while the list is returning to an earlier row
// after an error. An empty list clears the card and disables Edit and Delete. Otherwise the
// buttons follow the rights, and the card loads the new row once FirstActivation has allowed it,
// but never while editing.
void RecordWindow::ListRepositioned()
{
    if (list_->Returning())
        return;
    try {
        if (list_->IsEmpty()) {
            cmdDelete->setEnabled(false);
            cmdEdit->setEnabled(false);
            ClearCard();
            shownId_ = 0;
            return;
        }
        ApplyRightsToButtons();
        if (loadOnReposition_ && !editing_)
            ShowListRow();
    } catch (const std::exception &error) {
        // The card shows the row it showed, whole: the list goes back to it, so that a delete
        // or an edit acts on what is shown. A row no longer listed is shown no more.
        if (!list_->ReturnTo(QStringLiteral("Id"), shownId_))
            ShowNoRow();
        ApplyRightsToButtons();
        // During ShowSaved's re-read, a failure is only recorded here; ShowSaved then gives its
        // single stored-but-not-refreshed message.
        if (reReadAfterCommit_) {
            reReadFailed_ = true;
            return;
        }
        // A busy database gets the short message; any other error gets the full report.
        if (!shell::ToldBusy(messages_, windowTitle(),
                             QStringLiteral("η επιλογή εγγραφής δεν άλλαξε"), error))
            shell::ShowException(messages_, windowTitle(),
                                 names_.window + QStringLiteral("_dDs_Reposition"), error);
    }
}

bool RecordWindow::ShowListRow()
{
    // When the subclass declines the row, shownId_ and the buttons are left as they were.
    if (!LoadCardFromRow())
        return false;
    shownId_ = ListId();
    if (!editing_)
        ApplyRightsToButtons();
    return true;
}

void RecordWindow::ShowNoRow()
{
    // After this, shownId_ 0 no longer matches the list's row, so ApplyRightsToButtons keeps Edit
    // and Delete off until a row is shown.
    EmptyCard();
    shownId_ = 0;
}

void RecordWindow::ReportRowGone(const QString &message)
{
    // The warning is shown first, then the list is read again and the count label is updated.
    messages_.Warning(MessageTitle(), message);
    list_->Refresh();
    ShowCount();
}

void RecordWindow::ShowCount()
{
    // recordCount_ keeps the count. For example, 12 rows give "Από:12", and an empty list shows
    // the label with no number.
    recordCount_ = list_->RecordCount();
    lbRows->setText(list_->IsEmpty() ? QStringLiteral("Από:")
                                     : QStringLiteral("Από:") + QString::number(recordCount_));
}

// --- Activation ----------------------------------------------------------------------------

void RecordWindow::WatchFrame()
{
    // A dynamic property marks the frame, so aboutToActivate is connected once per frame even
    // though this is reached from every ParentChange and every show.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame || frame->property("watchedByRecordWindow").toBool())
        return;
    frame->setProperty("watchedByRecordWindow", true);
    connect(frame, &QMdiSubWindow::aboutToActivate, this, &RecordWindow::Activated);
}

void RecordWindow::Activated()
{
    context_.ActiveFormName = names_.window;
    WindowActivated();
    // The toolbar is switched to this window only while browsing; in edit mode it keeps what
    // SetEditMode set.
    if (mdi_ && !editing_) {
        mdi_->SetToolbarForForm(names_.window, true);
        if (FollowsBarredKeys())
            shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    if (!loaded_)
        FirstActivation();
}

void RecordWindow::FirstActivation()
{
    if (loaded_)
        return;
    try {
        // The list moves last first, with loading off, so that ShowCount sees the full count.
        // Loading is then turned on and the move back to the first row loads the card. With one
        // row, the last row is row 0 and no move would fire, so ListRepositioned is called
        // directly.
        if (!list_->IsEmpty()) {
            loadOnReposition_ = false;
            list_->MoveLast();
            ShowCount();
            loadOnReposition_ = true;
            if (list_->CurrentRow() == 0)
                ListRepositioned();
            else
                list_->MoveFirst();
        } else {
            loadOnReposition_ = true;
            ShowCount();
            ApplyRightsToButtons();
        }
        // The card starts locked in browse mode, whether or not a row was found.
        LockCard(true);
        ShowViewOfChoice();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             names_.window + QStringLiteral("_Form_Activate"), error);
    }
    // loaded_ is set even after an error, so later activations do not retry the positioning.
    loaded_ = true;
}

void RecordWindow::ShowViewOfChoice()
{
    // The card is shown unless the main window's browse image is the table view. Without a main
    // window, the list is shown.
    const bool card = mdi_ && mdi_->BrowseImage() != shell::kTableViewImage;
    ssNewEdit->setVisible(card);
    tdbg->setVisible(!card);
}

// --- Modes ---------------------------------------------------------------------------------

bool RecordWindow::Allowed(Letter letter) const
{
    return shell::HasRight(rights_, letter);
}

bool RecordWindow::SaveAllowed() const
{
    // currentId_ 0 means a new record, which needs the new right; any other Id needs the edit
    // right.
    return Allowed(currentId_ == 0 ? kNewLetter : kEditLetter);
}

void RecordWindow::ApplyRightsToButtons()
{
    // Edit and Delete act on the list's row: only while the card shows it.
    const bool rowShown = !list_->IsEmpty() && ListId() == shownId_;
    shell::ApplyRecordRights(rights_, !rowShown, *cmdNew, *cmdEdit, *cmdDelete);
}

void RecordWindow::ShowModeButtons(bool editing)
{
    lbRowsFrom->setVisible(!editing);
    dDsNavigator->setVisible(!editing);
    lbRows->setVisible(!editing);
    shell::ShowCommandButtons({cmdNew, cmdEdit, cmdDelete, cmdExit}, !editing);
    shell::ShowCommandButtons({cmdSave, cmdCancel}, editing);
    if (!editing)
        ApplyRightsToButtons();
}

void RecordWindow::SetEditMode(bool editing)
{
    // Edit mode disables the other windows and this window's toolbar, and swaps New, Edit, Delete
    // and Close for Save and Cancel. It also brings the card into view and unlocks it. Leaving
    // edit mode reverses each step, and restores the browse caption where the subclass asks for
    // it.
    if (mdi_) {
        shell::EnableOtherForms(*mdi_, names_.window, !editing);
        mdi_->SetToolbarForForm(names_.window, !editing);
        if (FollowsBarredKeys())
            shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    ShowModeButtons(editing);
    shell::ShowCardForEdit(*tdbg, *ssNewEdit, mdi_, editing);
    if (!editing && SetsBrowseCaptionOnLeave())
        setWindowTitle(BrowseCaption());
    editing_ = editing;
    LockCard(!editing);
}

bool RecordWindow::CardInView() const
{
    return !ssNewEdit->isHidden();
}

// --- Commands ------------------------------------------------------------------------------

void RecordWindow::cmdNew_Click()
{
    // Refused silently while already editing or without the new right. A window keyed by the
    // working company also stops, with a message, when no company is chosen.
    if (editing_ || !Allowed(kNewLetter) ||
        (KeyedByWorkingCompany() &&
         shell::ToldNoWorkingCompany(messages_, MessageTitle(), context_)))
        return;
    try {
        ClearCard();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, MessageTitle(),
                             names_.window + QStringLiteral("_cmdNew_Click"), error);
        return;
    }
    // currentId_ 0 marks the card as a new record for SaveAllowed and for the subclass's save.
    currentId_ = 0;
    setWindowTitle(NewCaption());
    SetEditMode(true);
    snapshot_ = CardSnapshot();
    EditEntered(true);
    if (QWidget *input = FirstInput())
        input->setFocus();
}

void RecordWindow::cmdEdit_Click()
{
    // MayEditRow lets the subclass refuse one row by its Id, after the general checks pass.
    if (editing_ || !Allowed(kEditLetter) || list_->IsEmpty() || !MayEditRow(ListId()))
        return;
    try {
        // The row is read again before editing, so the card holds the stored values. If the
        // subclass declines the row or the read fails, edit mode is not entered.
        if (!ShowListRow())
            return;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             names_.window + QStringLiteral("_cmdEdit_Click"), error);
        return;
    }
    currentId_ = ListId();
    setWindowTitle(EditCaption());
    SetEditMode(true);
    snapshot_ = CardSnapshot();
    EditEntered(false);
    if (QWidget *input = FirstInput())
        input->setFocus();
}

void RecordWindow::cmdCancel_Click()
{
    if (!editing_)
        return;
    if (!CardUnchanged() &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::Yes))
        return;
    // The stored row is read, whole, before the card leaves the edit: a read that a hold or a
    // fault stops keeps the clerk's typing in edit mode, to cancel again, never shown as stored.
    bool shown = false;
    try {
        if (list_->IsEmpty())
            ClearCard();
        else
            shown = ShowListRow();
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(),
                                 names_.window + QStringLiteral("_cmdCancel_Click"), error);
        return;
    }
    SetEditMode(false);
    editing_ = false;
    // With an empty list nothing is shown: shownId_ becomes 0 and the buttons are applied again.
    if (list_->IsEmpty()) {
        ApplyRightsToButtons();
        shownId_ = 0;
        return;
    }
    // A row deleted elsewhere meanwhile was told, and the list read again: its current row shows.
    if (!shown)
        ListRepositioned();
}

void RecordWindow::cmdExit_Click()
{
    close();
}

void RecordWindow::LeaveUnchanged()
{
    // Leaves edit mode without reloading the card or reading the list again.
    editing_ = false;
    SetEditMode(false);
}

void RecordWindow::Refuse(QWidget *input, const QString &text, shell::MessageIcon icon)
{
    // The message goes out under the window's message title, and the focus returns to the refused
    // input when one is given.
    shell::Message message;
    message.icon = icon;
    message.title = MessageTitle();
    message.text = text;
    messages_.Show(message);
    if (input)
        input->setFocus();
}

void RecordWindow::ShowSaved(std::int64_t id)
{
    // After a committed save, both ids become the stored row's, the list is read again, and it
    // moves to that Id. reReadAfterCommit_ makes a reposition error during this re-read only set
    // reReadFailed_, so one message covers a failed refresh or a failed reposition.
    currentId_ = id;
    // The card shows the row as stored.
    shownId_ = id;
    editing_ = false;
    reReadAfterCommit_ = true;
    reReadFailed_ = false;
    try {
        list_->Refresh();
        ShowCount();
        list_->FindByKey(QStringLiteral("Id"), id);
    } catch (const std::exception &) {
        reReadFailed_ = true;
    }
    reReadAfterCommit_ = false;
    // The row is stored all the same: never told as a save that failed, which the clerk would
    // repeat and store a new row twice.
    if (reReadFailed_)
        shell::ToldStoredNotRefreshed(messages_, MessageTitle());
    // Edit mode is left even when the re-read failed, because the row is stored.
    SetEditMode(false);
}

void RecordWindow::SaveFoundRowGone(const QString &message)
{
    // The warning comes first; then edit mode is left and the list is read again. An empty list
    // also clears the card.
    messages_.Warning(MessageTitle(), message);
    editing_ = false;
    SetEditMode(false);
    list_->Refresh();
    ShowCount();
    if (list_->IsEmpty())
        ClearCard();
}

void RecordWindow::ShowDeleted()
{
    try {
        list_->Refresh();
        ShowCount();
    } catch (const std::exception &) {
        // The row is gone all the same: never told as a delete that failed.
        shell::ToldDeletedNotRefreshed(messages_, MessageTitle());
    }
}

void RecordWindow::SaveFailed(const QString &location, const std::exception &error)
{
    // The window stays as it was, with what the clerk typed, to save again or cancel.
    if (shell::ToldBusySave(messages_, MessageTitle(), QStringLiteral("η εγγραφή δεν αποθηκεύτηκε"),
                            error))
        return;
    // Each check reports and stops in turn: first a busy database, then a missing working company
    // while editing a company-keyed record. Anything else gets the full report at the given
    // location.
    if (editing_ && KeyedByWorkingCompany() &&
        shell::ToldWorkingCompanyMissing(messages_, MessageTitle(),
                                         QStringLiteral("τα στοιχεία δεν αποθηκεύτηκαν"), context_))
        return;
    shell::ShowException(messages_, MessageTitle(), location, error);
}

void RecordWindow::DeleteFailed(const QString &location, const std::exception &error)
{
    // A busy database gets its own message; anything else gets the full report.
    if (!shell::ToldBusyDelete(messages_, MessageTitle(), error))
        shell::ShowException(messages_, MessageTitle(), location, error);
}

// --- Events --------------------------------------------------------------------------------

bool RecordWindow::event(QEvent *event)
{
    // A new parent may be a new MDI frame, whose activation must be connected.
    if (event->type() == QEvent::ParentChange)
        WatchFrame();
    return QWidget::event(event);
}

void RecordWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WatchFrame();
    // The twips size is applied once, on the first show after a valid size was set. A window whose
    // twips_ stays invalid keeps its layout size.
    if (!sized_ && twips_.isValid()) {
        sized_ = true;
        ResizeInFrame(*this, twips_, mdi_);
    }
    // The first activation runs as the window first shows, before the user can reach it.
    if (!loaded_)
        Activated();
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    // A subclass can refuse the close outright, with no question asked, for example while a write
    // is in progress.
    if (CloseRefused()) {
        event->ignore();
        return;
    }
    // The question is asked only for an edit with changes. Answering no keeps the window open in
    // edit mode with what was typed.
    if (editing_ && !CardUnchanged() &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"),
                            shell::Answer::Yes)) {
        event->ignore();
        return;
    }
    event->accept();
    if (unloaded_)
        return;
    // From here on the window counts as unloaded, so a second close event does not repeat the menu
    // re-enable, the restore or the signal.
    unloaded_ = true;
    editing_ = false;
    if (mdi_) {
        if (!names_.menuEntry.isEmpty())
            mdi_->SetEntryEnabled(names_.menuEntry, true);
        mdi_->RestoreAfterChangeDialog(names_.window);
    }
    emit unloaded();
}

bool RecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The subclass's WindowKeyPressed sees each key first, and a key it handles goes no further.
    if (WindowKeyPressed(key))
        return true;
    if (key->key() == Qt::Key_Escape) {
        // Escape is always consumed. It clicks Cancel while editing and Close while browsing, but
        // only when that button is visible and enabled.
        QPushButton *button = editing_ ? cmdCancel : cmdExit;
        if (button->isVisible() && button->isEnabled())
            button->click();
        return true;
    }
    const bool paging =
        key->key() == Qt::Key_F1 || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    // F1 and the paging keys are swallowed while the card is in view, or always where the subclass
    // asks. In the list view they otherwise reach the table.
    if (paging && (CardInView() || DiscardsPagingKeysAlways()))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace organisation
