/*
 * Implements the dialogs that switch the working company, work date, workstation or user, all on
 * the ChangeDialog frame. On the first show the frame tells the host the dialog is open and then
 * runs the subclass's Activate; on the first done() it asks the host to restore the rest of the
 * program, whichever way the dialog closed. A successful change writes the new values into
 * WorkingContext, rewrites one panel of the main window through the host and sets ContextChanged.
 * While busy_ is set, the close box and done() are both refused, so accept() must come after busy_
 * is cleared.
 */
#include "shell/windows/change_dialogs.h"

#include "common/app_error.h"
#include "platform/locale/regional.h"
#include "schema/tables/security_code.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"
#include "shell/startup/login_data.h"
#include "shell/stations/station_row.h"
#include "shell/windows/context_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Indexes of the main window panels that SetPanelText rewrites after each kind of change.
constexpr int kPanelCompany = 2;
constexpr int kPanelStation = 3;
constexpr int kPanelUser = 4;
constexpr int kPanelDate = 5;

// Starts from the label's own font and only sets it bold, so the heading keeps the dialog's font
// family and size.
QLabel *NewHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The heading, the list and the two buttons "Επιλογή" (default) and "Κλείσιμο" (cancel).
void LayOutChoice(QDialog &dialog, const QString &heading, QWidget *middle, QPushButton *change,
                  QPushButton *cancel, QWidget *extra = nullptr)
{
    // Order from top to bottom: heading, list, the optional extra widget (the user dialog's code
    // row), then the buttons.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(NewHeading(heading, &dialog));
    layout->addWidget(middle);
    if (extra)
        layout->addWidget(extra);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Only this button is the default; NewDialogButton turns autoDefault off on every button, so
    // Enter picks the choice even while another button has focus.
    change->setDefault(true);
    dialog.setMinimumSize(360, 300);
}

// Reads the id that FillList stored under Qt::UserRole; gives 0 when no row is current, so callers
// test HasSelection first.
std::int64_t CurrentId(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

bool HasSelection(const QListWidget &list)
{
    // A row can be current without being selected; such a row counts as no choice.
    return list.currentItem() != nullptr && list.currentItem()->isSelected();
}

// The rows of `sql` (two columns: text, id), texts trimmed.
std::vector<ListEntry> ReadEntries(db::Database &database, const QString &sql,
                                   const db::Params &params)
{
    // An empty result gives an empty list; a query failure propagates to the caller's catch.
    std::vector<ListEntry> entries;
    for (db::Recordset rs = database.Query(sql, params); !rs.Eof(); rs.MoveNext())
        entries.push_back({rs.Field(0).toString().trimmed(), rs.Field(1).toInt()});
    return entries;
}

void FillList(QListWidget &list, const std::vector<ListEntry> &entries)
{
    // Clearing first means a refill replaces the entries instead of adding a second copy of them.
    list.clear();
    for (const ListEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.text, &list);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(entry.id));
    }
}

} // namespace

// --- Common frame ----------------------------------------------------------------------------

ChangeDialog::ChangeDialog(const QString &windowName, const QString &caption,
                           WorkingContext &context, MessageService &messages, ContextHost &host,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context), messages_(messages), host_(host)
{
    // The object name also serves as windowName(), the key the host uses to know which dialog
    // opened or closed.
    setObjectName(windowName);
    setWindowTitle(caption);
}

void ChangeDialog::showEvent(QShowEvent *event)
{
    // showEvent fires again whenever the dialog is shown anew; activated_ limits the host notice
    // and Activate to the first show.
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    host_.ChangeDialogOpened(windowName());
    Activate();
}

void ChangeDialog::closeEvent(QCloseEvent *event)
{
    // A close request during a change is ignored, so the dialog stays until Change or CheckCode
    // returns.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ChangeDialog::done(int result)
{
    // Refusing done() while busy also refuses Esc and reject; restored_ then makes the host
    // restore the program only once, even if done() runs again.
    if (busy_)
        return;
    QDialog::done(result);
    if (restored_)
        return;
    restored_ = true;
    host_.RestoreAfterChangeDialog(windowName());
}

void ChangeDialog::ReportError(const QString &location, const std::exception &error)
{
    // The dialog's caption titles the message and `location` names the handler that failed.
    ShowException(messages_, windowTitle(), location, error);
}

QListWidget *NewChoiceList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QPushButton *NewDialogButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without this, a focused button would take Enter for itself instead of the default button.
    button->setAutoDefault(false);
    return button;
}

void SelectFirstEntry(QListWidget &list)
{
    // On an empty list no row becomes current, so HasSelection stays false; the list takes focus
    // either way.
    if (list.count() > 0)
        list.setCurrentRow(0);
    list.setFocus(Qt::OtherFocusReason);
}

// --- Company ---------------------------------------------------------------------------------

frmChangeCompany::frmChangeCompany(WorkingContext &context, MessageService &messages,
                                   ContextHost &host, QWidget *parent)
    : ChangeDialog(QStringLiteral("frmChangeCompany"), QStringLiteral("Αλλαγή Εταιρίας"), context,
                   messages, host, parent)
{
    lstCompanies = NewChoiceList(this, QStringLiteral("lstCompanies"));
    cmdChange = NewDialogButton(QStringLiteral("cmdChange"), QStringLiteral("Επιλογή"), this);
    cmdCancel = NewDialogButton(QStringLiteral("cmdCancel"), QStringLiteral("Κλείσιμο"), this);
    LayOutChoice(*this, QStringLiteral("Διαθέσιμες Εταιρίες"), lstCompanies, cmdChange, cmdCancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmChangeCompany::ChangeClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list leaves out the current company and is sorted with the GREEK collation; if the query
    // fails the error is shown and the dialog opens with an empty list.
    try {
        FillList(*lstCompanies,
                 ReadEntries(context_.AppDatabase,
                             QStringLiteral("SELECT Company, Id FROM Companies WHERE Id <> ? "
                                            "ORDER BY Company COLLATE GREEK"),
                             {context_.CurrentCompanyId}));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmChangeCompany_Form_Load"), error);
    }
    CenterForm(*this);
}

void frmChangeCompany::Activate()
{
    SelectFirstEntry(*lstCompanies);
}

void frmChangeCompany::ChangeClicked()
{
    if (!HasSelection(*lstCompanies)) {
        lstCompanies->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString location = QStringLiteral("frmChangeCompany_cmdChange_Click");
    std::optional<CompanyRow> company;
    try {
        // ReadCompany gives no value when the row no longer exists; the workstation is marked only
        // for a company that was found.
        company = ReadCompany(context_.AppDatabase, CurrentId(*lstCompanies));
        // The workstation's row names the company it works on, for the checks of other
        // workstations that would delete or replace it.
        if (company)
            MarkStationCompany(context_, company->id);
    } catch (const std::exception &error) {
        // The dialog stays, with the clerk's choice, for another try.
        ReportError(location, error);
        return;
    }
    if (!company) {
        // Deleted meanwhile by another workstation.
        lstCompanies->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The context changes only after the company was read without error; the id is narrowed to 32
    // bits to fit CurrentCompanyId.
    context_.CurrentCompanyName = company->name;
    context_.CurrentCompanyId = std::int32_t(company->id);
    context_.CurrentCompanyTaxNo = company->taxNo;
    context_.CurrentCompanyType = company->type;
    context_.TwoWeekTimetable = company->twoWeekTimetable;
    host_.SetPanelText(kPanelCompany, context_.CurrentCompanyName);
    context_.ContextChanged = true;
    // A failed logo export is reported but does not undo the change that is already in the
    // context.
    try {
        ExportCompanyLogo(context_, context_.CurrentCompanyId);
    } catch (const std::exception &error) {
        ReportError(location, error);
    }
    // The other open forms are unloaded before the dialog closes, so none stays open on the
    // previous company.
    host_.UnloadOtherForms(windowName());
    accept();
}

// --- Date ------------------------------------------------------------------------------------

frmChangeDate::frmChangeDate(WorkingContext &context, MessageService &messages, ContextHost &host,
                             QWidget *parent)
    : ChangeDialog(QStringLiteral("frmChangeDate"), QStringLiteral("Αλλαγή Ημ/νίας"), context,
                   messages, host, parent)
{
    auto *label = new QLabel(QStringLiteral("Ημ/νία Συστήματος"), this);
    mhDate = new DateBox(context_, this);
    mhDate->setObjectName(QStringLiteral("mhDate"));
    cmdCancel = NewDialogButton(QStringLiteral("cmdCancel"), QStringLiteral("Κλείσιμο"), this);
    // With the cancel button as default, Enter applies the date as well.
    cmdCancel->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(mhDate);
    layout->addLayout(row);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    // The button applies the date instead of rejecting; leaving without a change goes through the
    // close box.
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangeDate::Apply);

    mhDate->SetDate(context_.WorkDate);
    CenterForm(*this);
}

void frmChangeDate::Activate()
{
    mhDate->setFocus(Qt::OtherFocusReason);
}

void frmChangeDate::keyPressEvent(QKeyEvent *event)
{
    // "Κλείσιμο" is the cancel button as well: Esc applies the date like Enter; only the close
    // box leaves without a change.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    ChangeDialog::keyPressEvent(event);
}

void frmChangeDate::Apply()
{
    // An empty or unusable date in the box becomes today: a cleared box sets the work date to the
    // current date.
    context_.WorkDate = mhDate->Date().value_or(QDate::currentDate());
    // The panel shows the date in the short format built from the context's regional symbols.
    host_.SetPanelText(kPanelDate, regional::ShortDateText(context_.WorkDate, context_.Symbols()));
    context_.ContextChanged = true;
    accept();
}

// --- Workstation -----------------------------------------------------------------------------

frmChangeStation::frmChangeStation(WorkingContext &context, MessageService &messages,
                                   ContextHost &host, QWidget *parent)
    : ChangeDialog(QStringLiteral("frmChangeStation"), QStringLiteral("Αλλαγή Σταθμού"), context,
                   messages, host, parent)
{
    lstStations = NewChoiceList(this, QStringLiteral("lstStations"));
    cmdChange = NewDialogButton(QStringLiteral("cmdChange"), QStringLiteral("Επιλογή"), this);
    cmdCancel = NewDialogButton(QStringLiteral("cmdCancel"), QStringLiteral("Κλείσιμο"), this);
    LayOutChoice(*this, QStringLiteral("Διαθέσιμοι Σταθμοί"), lstStations, cmdChange, cmdCancel);
    connect(cmdChange, &QPushButton::clicked, this, &frmChangeStation::ChangeClicked);
    // A double click on a station does the same as pressing the choose button.
    connect(lstStations, &QListWidget::itemDoubleClicked, this, &frmChangeStation::ChangeClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterForm(*this);
}

void frmChangeStation::Activate()
{
    try {
        std::vector<ListEntry> entries;
        // Filled on activation rather than in the constructor; the workstation's own code is left
        // out, and each entry reads "code - description" while keeping the row id.
        for (db::Recordset rs = context_.AppDatabase.Query(
                 QStringLiteral("SELECT Id, Code, Description FROM Stations WHERE Code <> ? "
                                "ORDER BY Code"),
                 {int(context_.StationCode)});
             !rs.Eof(); rs.MoveNext()) {
            const QString description =
                rs.Field(QStringLiteral("Description")).toString().trimmed();
            entries.push_back(
                {rs.Field(QStringLiteral("Code")).toString() + QStringLiteral(" - ") + description,
                 rs.Field(QStringLiteral("Id")).toInt()});
        }
        FillList(*lstStations, entries);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmChangeStation_Form_Activate"), error);
    }
    // Runs even after a failed query, so the empty list still receives focus.
    SelectFirstEntry(*lstStations);
}

void frmChangeStation::ChangeClicked()
{
    if (!HasSelection(*lstStations)) {
        lstStations->setFocus(Qt::OtherFocusReason);
        return;
    }
    // busy_ refuses closing while the rows are changed; accept() comes only after busy_ is
    // cleared, because done() ignores any call made while it is set.
    busy_ = true;
    const bool changed = Change();
    busy_ = false;
    if (changed)
        accept();
}

bool frmChangeStation::Change()
{
    db::Database &database = context_.AppDatabase;
    // The old code and id are kept so that a failure part-way through can put them back into the
    // context.
    const std::int16_t oldCode = context_.StationCode;
    const std::int32_t oldId = context_.StationId;
    try {
        const std::optional<StationRow> row = ReadStation(database, CurrentId(*lstStations));
        // The station was removed after the list was filled; the dialog stays open for another
        // choice.
        if (!row) {
            lstStations->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Another running copy shares its new-row marker with the station it holds.
        if (row->used) {
            messages_.Warning(windowTitle(),
                              QStringLiteral("Ο Σταθμός χρησιμοποιείται ήδη από άλλον υπολογιστή! "
                                             "Παρακαλώ επιλέξτε άλλον ..."));
            lstStations->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // An empty or missing description gives an empty text, and the panel then shows the
        // station code instead.
        const QString description =
            database
                .Scalar(QStringLiteral("SELECT Description FROM Stations WHERE Id = ?"), {row->id})
                .toString()
                .trimmed();
        // Releasing the old row and taking the new one stand or fall together.
        db::Transaction transaction(database);
        // MarkStationUsed works on the station held in the context, so it must release the old row
        // before the code and id change, and take the new row after.
        MarkStationUsed(context_, false);
        context_.StationCode = row->code;
        context_.StationId = std::int32_t(row->id);
        MarkStationUsed(context_, true);
        transaction.Commit();
        // For example, a station with code 3 and no description shows "Σταθμός:3".
        host_.SetPanelText(kPanelStation,
                           QStringLiteral("Σταθμός:") +
                               (description.isEmpty() ? QString::number(row->code) : description));
        context_.ContextChanged = true;
        return true;
    } catch (const std::exception &error) {
        // A failure may have come after the context already held the new station, so both values
        // are put back.
        context_.StationCode = oldCode;
        context_.StationId = oldId;
        ReportError(QStringLiteral("frmChangeStation_cmdChange_Click"), error);
        return false;
    }
}

// --- User ------------------------------------------------------------------------------------

frmChangeUser::frmChangeUser(WorkingContext &context, MessageService &messages, ContextHost &host,
                             QWidget *parent)
    : ChangeDialog(QStringLiteral("frmChangeUser"), QStringLiteral("Αλλαγή Χρήστη"), context,
                   messages, host, parent)
{
    lstUsers = NewChoiceList(this, QStringLiteral("lstUsers"));
    cmdChange = NewDialogButton(QStringLiteral("cmdChange"), QStringLiteral("Επιλογή"), this);
    cmdCancel = NewDialogButton(QStringLiteral("cmdCancel"), QStringLiteral("Κλείσιμο"), this);

    // The security code row stays hidden until the first press of the choose button.
    auto *code = new QWidget(this);
    auto *codeRow = new QHBoxLayout(code);
    codeRow->setContentsMargins(0, 0, 0, 0);
    lbCode = new QLabel(QStringLiteral("Κωδικός Ασφαλείας"), code);
    lbCode->setObjectName(QStringLiteral("lbCode"));
    tbCode = new QLineEdit(code);
    tbCode->setObjectName(QStringLiteral("tbCode"));
    tbCode->setEchoMode(QLineEdit::Password);
    tbCode->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The code field takes at most 10 characters.
    tbCode->setMaxLength(10);
    codeRow->addWidget(lbCode);
    codeRow->addWidget(tbCode);
    lbCode->hide();
    tbCode->hide();

    LayOutChoice(*this, QStringLiteral("Διαθέσιμοι Χρήστες"), lstUsers, cmdChange, cmdCancel, code);
    connect(cmdChange, &QPushButton::clicked, this, &frmChangeUser::ChangeClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterForm(*this);
}

void frmChangeUser::Activate()
{
    try {
        // The id stays with each entry: two users may share a description.
        FillList(*lstUsers,
                 ReadEntries(context_.AppDatabase,
                             QStringLiteral("SELECT Description, Id FROM Users WHERE Id <> ? "
                                            "ORDER BY Description COLLATE GREEK"),
                             {context_.CurrentUserId}));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmChangeUser_Form_Activate"), error);
    }
    SelectFirstEntry(*lstUsers);
}

void frmChangeUser::ChangeClicked()
{
    if (!HasSelection(*lstUsers)) {
        // A disabled list cannot take focus; the list is disabled once the code row is shown.
        if (lstUsers->isEnabled())
            lstUsers->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Changing a user takes two presses: the first locks the choice and asks for the code, the
    // second checks it; the list stays locked afterwards, even when the code is wrong.
    if (tbCode->isHidden()) {
        lstUsers->setEnabled(false);
        lbCode->show();
        tbCode->show();
        tbCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    // As in the station dialog, busy_ is cleared before accept() so that done() is not refused.
    busy_ = true;
    const bool changed = CheckCode();
    busy_ = false;
    if (changed)
        accept();
}

bool frmChangeUser::CheckCode()
{
    try {
        db::Recordset rs = context_.AppDatabase.Query(
            QStringLiteral("SELECT Id, Code, Description FROM Users WHERE Id = ?"),
            {CurrentId(*lstUsers)});
        // A code tried here waits as one tried at the login, and counts as one.
        context_.CodeChecks.WaitTurn();
        // A user row that no longer exists counts as a missed code, exactly like a wrong one.
        if (rs.Eof() || !schema::VerifySecurityCode(tbCode->text(),
                                                    rs.Field(QStringLiteral("Code")).toString())) {
            context_.CodeChecks.Missed();
            tbCode->setFocus(Qt::OtherFocusReason);
            tbCode->selectAll();
            QApplication::beep();
            return false;
        }
        host_.SetPanelText(kPanelUser, QStringLiteral("Χρήστης:") +
                                           rs.Field(QStringLiteral("Description")).toString());
        context_.ContextChanged = true;
        // The user id is stored only after the code matched and the panel was rewritten.
        context_.CurrentUserId = std::int32_t(rs.Field(QStringLiteral("Id")).toInt());
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmChangeUser_cmdChange_Click"), error);
        return false;
    }
    // Runs outside the try, once the change has succeeded, so forms opened under the previous user
    // do not stay open.
    host_.UnloadOtherForms(windowName());
    try {
        host_.EnableAllMenus();
    } catch (const std::exception &error) {
        // The user is changed; what the menus do not show is checked again when it is opened.
        ReportError(QStringLiteral("frmChangeUser_cmdChange_Click"), error);
    }
    return true;
}

} // namespace shell
