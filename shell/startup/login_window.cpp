/*
 * Runs the login dialog. It fills the workstation, company and pay-term lists, preselects this
 * machine's workstation with its remembered company and pay term, and on Continue checks the typed
 * code, then the workstation, then an optional upgrade step before writing the choices into the
 * shared WorkingContext. Only the version, the code box, Continue and the progress area lie inside
 * the fixed window; the lists, date box, Exit and user label sit below it at kHiddenTop. The
 * result is signalled as loginSucceeded after a full Continue, or as programEnded with an exit
 * code. finished_ keeps programEnded to one emission, and busy_ blocks closing, Exit and a second
 * Continue while a code is being checked.
 */
#include "shell/startup/login_window.h"
#include "shell/messages/guard.h"

#include "common/lookups.h"
#include "schema/tables/security_code.h"
#include "shell/context/busy.h"
#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/startup/login_data.h"
#include "shell/startup/startup.h"
#include "shell/stations/station_row.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace shell {

namespace {

const QString kLocation = QStringLiteral("frmInitial_cmdAction_Click");

// Where the controls that the user does not see are kept: below the window's visible area.
constexpr int kHiddenTop = 400;

} // namespace

frmInitial::frmInitial(WorkingContext &context, MessageService &messages, Options options,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context), messages_(messages), options_(std::move(options))
{
    // Without a verifier the stored-hash check is used, so options may supply one for other
    // checks.
    if (!options_.verify)
        options_.verify = schema::VerifySecurityCode;
    // The waits are the session's, shared with every other check of a code.
    if (options_.wait)
        context_.CodeChecks.SetWaiter(options_.wait);
    setObjectName(QStringLiteral("frmInitial"));
    BuildControls();
}

frmInitial::~frmInitial() = default;

void frmInitial::BuildControls()
{
    // The window is 440 by 190, so controls placed at kHiddenTop (400) and below are outside it.
    setFixedSize(440, 190);

    Label2 = new QLabel(QStringLiteral("Έκδοση"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 12, 60, 20);
    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setGeometry(76, 12, 120, 20);

    Label1 = new QLabel(QStringLiteral("Κωδικός Ασφαλείας"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 52, 240, 20);
    tbCode = new QLineEdit(this);
    tbCode->setObjectName(QStringLiteral("tbCode"));
    tbCode->setGeometry(12, 76, 250, 40);
    tbCode->setEchoMode(QLineEdit::Password);
    // The same cap of 10 characters as the first-run dialog's code boxes.
    tbCode->setMaxLength(10);
    QFont codeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    codeFont.setPointSize(16);
    codeFont.setBold(true);
    tbCode->setFont(codeFont);

    cmdContinue = new QPushButton(QStringLiteral("Συνέχεια  >>"), this);
    cmdContinue->setObjectName(QStringLiteral("cmdAction_0"));
    cmdContinue->setGeometry(276, 76, 150, 40);
    cmdContinue->setDefault(true);
    // A click does not take the focus from the code box: Continue checks the code itself.
    cmdContinue->setFocusPolicy(Qt::TabFocus);
    connect(cmdContinue, &QPushButton::clicked, this, &frmInitial::ContinueClicked);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(12, 130, 416, 20);
    lbInfo->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 156, 416, 16);
    ProgressBar1->hide();

    cmdExit = new QPushButton(QStringLiteral("Έξοδος"), this);
    cmdExit->setObjectName(QStringLiteral("cmdAction_1"));
    cmdExit->setGeometry(12, kHiddenTop, 100, 30);
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, &frmInitial::ExitClicked);

    cmbStation = new QComboBox(this);
    cmbStation->setObjectName(QStringLiteral("cmbStation"));
    cmbStation->setGeometry(12, kHiddenTop + 40, 200, 24);
    // activated fires only on a user choice, not on setCurrentIndex. Selections made in code
    // therefore call their handler through SelectEntry.
    ConnectGuarded(cmbStation, &QComboBox::activated, *this, messages_, "cmbStation_Click",
                   [this] { StationClicked(); });
    cmbCompanies = new QComboBox(this);
    cmbCompanies->setObjectName(QStringLiteral("cmbCompanies"));
    cmbCompanies->setGeometry(12, kHiddenTop + 70, 200, 24);
    ConnectGuarded(cmbCompanies, &QComboBox::activated, *this, messages_, "cmbCompanies_Click",
                   [this] { CompanyClicked(); });
    cmbPayTerms = new QComboBox(this);
    cmbPayTerms->setObjectName(QStringLiteral("cmbPayTerms"));
    cmbPayTerms->setGeometry(12, kHiddenTop + 100, 200, 24);
    ConnectGuarded(cmbPayTerms, &QComboBox::activated, *this, messages_, "cmbPayTerms_Click",
                   [this] { PayTermClicked(); });
    mhDate = new QDateEdit(this);
    mhDate->setObjectName(QStringLiteral("mhDate"));
    mhDate->setGeometry(12, kHiddenTop + 130, 200, 24);
    mhDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lbUser = new QLabel(this);
    lbUser->setObjectName(QStringLiteral("lbUser"));
    lbUser->setGeometry(12, kHiddenTop + 160, 200, 20);

    setTabOrder(tbCode, cmdContinue);
}

// LoadLists returning false has already ended the program. A db::Error is retried while
// AskedRetryBusy returns true; false ends with code 0. An empty answer means the error was not
// treated as a busy hold, so it is shown and the program ends with code 1.
bool frmInitial::Load()
{
    setWindowTitle(context_.AppTitle);
    for (;;) {
        try {
            if (!LoadLists())
                return false;
            break;
        } catch (const db::Error &error) {
            // Another workstation's hold ends nothing unless the clerk chooses so: the lists are
            // read again at a Yes.
            const std::optional<bool> again =
                AskedRetryBusy(messages_, windowTitle(),
                               QStringLiteral("τα στοιχεία της εισόδου δεν διαβάστηκαν"), error);
            if (!again)
                ShowError(messages_, windowTitle(), QStringLiteral("frmInitial_Form_Load"), error);
            if (!again || !*again) {
                EndProgram(again ? 0 : 1);
                return false;
            }
        }
    }
    CenterForm(*this);
    return true;
}

bool frmInitial::LoadLists()
{
    context_.AppTitle = ReadApplicationTitle(context_.AppDatabase, context_.AppTitle);
    // Today's date is the default; selecting a pay term below may replace it.
    mhDate->setDate(options_.today());
    FillCombo(*cmbStation,
              ReadListEntries(context_.AppDatabase, QStringLiteral("SELECT Code, Id FROM Stations "
                                                                   "ORDER BY Code")));
    FillCombo(*cmbCompanies,
              ReadListEntries(context_.AppDatabase,
                              QStringLiteral("SELECT Company, Id FROM Companies ORDER BY "
                                             "Company COLLATE GREEK")));
    FillCombo(*cmbPayTerms, ReadListEntries(context_.AppDatabase,
                                            QStringLiteral("SELECT PayTerm, Id FROM PayTerms "
                                                           "ORDER BY Id")));
    // Kept for StationOk, which checks the chosen workstation against it again at Continue.
    machineStation_ = MachineStationCode();
    const std::optional<StationRow> station =
        ChooseStation(ReadStations(context_.AppDatabase), machineStation_);
    if (!station) {
        messages_.Warning(windowTitle(), QStringLiteral("Δεν υπάρχουν διαθέσιμοι σταθμοί! "
                                                        "Προσπαθήστε αργότερα ..."));
        EndProgram(0);
        return false;
    }
    // An id missing from the list gives index -1, which SelectEntry ignores. LoadStationDefaults
    // then runs whether or not the selection succeeded.
    SelectEntry(cmbStation, ComboIndexOfId(*cmbStation, station->id), &frmInitial::StationClicked);
    LoadStationDefaults();
    // The version is read after the lists, so a failure above leaves the label empty.
    ShowVersionLabel(context_, *lbVersion);
    return true;
}

void frmInitial::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show, so the code box holds it once the window appears.
    tbCode->setFocus(Qt::OtherFocusReason);
}

void frmInitial::closeEvent(QCloseEvent *event)
{
    // The code is being checked: the attempt finishes first.
    if (busy_) {
        event->ignore();
        return;
    }
    // Closing by any way but a successful Continue ends the program.
    if (!finished_) {
        finished_ = true;
        emit programEnded(0);
    }
    event->accept();
}

// Escape goes through close and closeEvent, so it ends the program like any close. While a code is
// being checked it does nothing.
void frmInitial::reject()
{
    if (!busy_)
        ExitClicked();
}

void frmInitial::SelectEntry(QComboBox *combo, int index, void (frmInitial::*handler)())
{
    // An out-of-range index, including -1 from ComboIndexOfId, leaves both the combo and the
    // context untouched.
    if (index < 0 || index >= combo->count())
        return;
    combo->setCurrentIndex(index);
    (this->*handler)();
}

// Selects the first company and pay term, then replaces them with the workstation's remembered
// ones when those are still listed. Finally it copies the combos' current entries and the
// workstation into the context.
void frmInitial::LoadStationDefaults()
{
    if (cmbStation->currentIndex() < 0)
        return;
    SelectEntry(cmbCompanies, 0, &frmInitial::CompanyClicked);
    SelectEntry(cmbPayTerms, 0, &frmInitial::PayTermClicked);
    const std::optional<StationRow> row =
        ReadStation(context_.AppDatabase, cmbStation->currentData().toLongLong());
    if (!row)
        return;
    // A previous company or pay term that is gone (or none) keeps the first entry.
    if (row->previousCompanyId) {
        if (const auto company = ReadCompany(context_.AppDatabase, *row->previousCompanyId)) {
            const int index = ComboIndexOfId(*cmbCompanies, company->id);
            if (index >= 0) {
                SelectEntry(cmbCompanies, index, &frmInitial::CompanyClicked);
                context_.CurrentCompanyTaxNo = company->taxNo;
            }
        }
    }
    if (row->previousPayTermId)
        SelectEntry(cmbPayTerms, ComboIndexOfId(*cmbPayTerms, *row->previousPayTermId),
                    &frmInitial::PayTermClicked);
    // The context follows the combos, so a remembered company that is gone leaves the first
    // entry's name and id.
    if (cmbCompanies->currentIndex() >= 0) {
        context_.CurrentCompanyName = cmbCompanies->currentText();
        context_.CurrentCompanyId = std::int32_t(cmbCompanies->currentData().toLongLong());
    }
    if (cmbPayTerms->currentIndex() >= 0) {
        context_.CurrentPayTermName = cmbPayTerms->currentText();
        context_.CurrentPayTermId = std::int16_t(cmbPayTerms->currentData().toLongLong());
    }
    context_.StationCode = row->code;
    context_.StationId = std::int32_t(row->id);
}

void frmInitial::StationClicked()
{
    LoadStationDefaults();
}

void frmInitial::CompanyClicked()
{
    // An empty entry or a company that no longer exists leaves the context's company as it was.
    if (cmbCompanies->currentText().isEmpty())
        return;
    const auto company =
        ReadCompany(context_.AppDatabase, cmbCompanies->currentData().toLongLong());
    if (!company)
        return;
    context_.CurrentCompanyName = company->name;
    context_.CurrentCompanyId = std::int32_t(company->id);
    context_.CurrentCompanyTaxNo = company->taxNo;
}

void frmInitial::PayTermClicked()
{
    // The month comes from the pay term's row. A result outside 1..12 resets the date to today;
    // for example, month 3 gives the last day of March.
    const int month =
        PayTermMonth(context_.AppDatabase, OptionalId(cmbPayTerms->currentData().toLongLong()),
                     context_.WorkDate);
    if (month < 1 || month > 12) {
        mhDate->setDate(options_.today());
        return;
    }
    mhDate->setDate(LastDayOfTermMonth(month, options_.today()));
}

std::optional<UserRow> frmInitial::CheckCode(const QString &code)
{
    // An empty code matches nobody: nothing to derive, nothing to wait for.
    if (code.isEmpty())
        return std::nullopt;
    // The rows are read on the UI thread before busy_ is set. Only the database-free matching runs
    // off that thread.
    const std::vector<UserCode> users = ReadUserCodes(context_.AppDatabase);
    std::optional<UserRow> user;
    {
        // Nothing else starts meanwhile: no second attempt, no Exit.
        busy_ = true;
        setEnabled(false);
        // The guard clears busy_ and re-enables the window even if the wait or the match throws.
        const auto done = qScopeGuard([this] {
            busy_ = false;
            setEnabled(true);
        });
        // The wait is taken before the match, so misses earned in any earlier check slow this one.
        context_.CodeChecks.WaitTurn();
        RunOffUiThread([&] { user = MatchUserCode(users, code, options_.verify); });
    }
    // A match resets the shared miss count; a failure adds one. The empty-code return above does
    // neither.
    if (user)
        context_.CodeChecks.Reset();
    else
        context_.CodeChecks.Missed();
    return user;
}

bool frmInitial::CodeOk()
{
    const std::optional<UserRow> user = CheckCode(tbCode->text());
    // A failed check clears both the code box and the user label, so no earlier user stays shown.
    if (!user) {
        lbUser->clear();
        tbCode->clear();
        messages_.Warning(LoginTitle(context_.AppTitle),
                          QStringLiteral("Ανύπαρκτος Χρήστης! Παρακαλώ διορθώστε ..."));
        return false;
    }
    lbUser->setText(user->description);
    context_.CurrentUserId = std::int32_t(user->id);
    return true;
}

bool frmInitial::StationOk()
{
    const QString title = LoginTitle(context_.AppTitle);
    std::optional<StationRow> row;
    // The workstation row is read again at Continue, so a workstation removed since the lists were
    // loaded is refused.
    if (cmbStation->currentIndex() >= 0)
        row = ReadStation(context_.AppDatabase, cmbStation->currentData().toLongLong());
    if (!row) {
        messages_.Warning(title, QStringLiteral("Ανύπαρκτος Σταθμός"));
        return false;
    }
    // Another running copy's workstation would share its new-row marker with this one.
    if (!StationAvailable(*row, machineStation_)) {
        messages_.Warning(title, QStringLiteral("Δεν υπάρχουν διαθέσιμοι σταθμοί! "
                                                "Προσπαθήστε αργότερα ..."));
        return false;
    }
    context_.StationCode = row->code;
    context_.StationId = std::int32_t(row->id);
    return true;
}

void frmInitial::ContinueClicked()
{
    // A click that arrives while a code is being checked is dropped.
    if (busy_)
        return;
    try {
        Continue();
    } catch (const db::Error &error) {
        // If ToldBusy handles the error, the login stays open with the code still typed. Any other
        // db::Error is shown and ends the program with code 1.
        lbInfo->hide();
        // Another workstation's hold ends nothing: the login stays, with the code typed, for
        // another "Συνέχεια".
        if (ToldBusy(messages_, windowTitle(), QStringLiteral("η είσοδος δεν ολοκληρώθηκε"), error))
            return;
        ShowError(messages_, windowTitle(), kLocation, error);
        EndProgram(1);
    }
}

void frmInitial::Continue()
{
    // Code and workstation are checked before the upgrade step. Company, pay term and date reach
    // the context only after all three pass.
    if (!CodeOk()) {
        tbCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!StationOk()) {
        cmbStation->setFocus(Qt::OtherFocusReason);
        return;
    }
    lbInfo->setText(QStringLiteral("Ελεγχος δεδομένων έκδοσης, παρακαλώ περιμένετε..."));
    lbInfo->show();
    // The label is painted at once, and pending events are handled without user input, so it shows
    // before a long upgrade while clicks stay queued.
    lbInfo->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The upgrade step is optional. Its messages are shown even when it succeeds; a failure ends
    // the program with code 1.
    if (options_.upgrade) {
        const UpgradeReport report = options_.upgrade(context_, lbVersion->text());
        for (const Message &message : report.messages)
            messages_.Show(message);
        if (!report.ok) {
            EndProgram(1);
            return;
        }
    }

    // Company fields are cleared first, so a company that is not selected or not found leaves
    // zeros and empty texts rather than values from the defaults.
    context_.CurrentCompanyId = 0;
    context_.CurrentCompanyName.clear();
    context_.CurrentCompanyTaxNo.clear();
    context_.CurrentCompanyType = 0;
    // Set here, so that no reader meets the flag of another company.
    context_.TwoWeekTimetable = false;
    if (cmbCompanies->currentIndex() >= 0) {
        context_.CurrentCompanyName = cmbCompanies->currentText();
        context_.CurrentCompanyId = std::int32_t(cmbCompanies->currentData().toLongLong());
        if (const auto company = ReadCompany(context_.AppDatabase, context_.CurrentCompanyId)) {
            context_.CurrentCompanyTaxNo = company->taxNo;
            context_.CurrentCompanyType = company->type;
            context_.TwoWeekTimetable = company->twoWeekTimetable;
        }
    }
    context_.CurrentPayTermId = 0;
    context_.CurrentPayTermName.clear();
    if (cmbPayTerms->currentIndex() >= 0) {
        context_.CurrentPayTermName = cmbPayTerms->currentText();
        context_.CurrentPayTermId = std::int16_t(cmbPayTerms->currentData().toLongLong());
    }
    // An invalid date in the box falls back to today.
    context_.WorkDate = mhDate->date().isValid() ? mhDate->date() : options_.today();
    MarkStationUsed(context_, true);

    // finished_ is set before close, so closeEvent does not also emit programEnded. loginSucceeded
    // follows the close.
    finished_ = true;
    close();
    emit loginSucceeded();
}

void frmInitial::ExitClicked()
{
    close();
}

void frmInitial::EndProgram(int exitCode)
{
    // Only the first outcome counts; later calls do nothing. hide does not go through closeEvent,
    // so programEnded is emitted here exactly once with the given code.
    if (finished_)
        return;
    finished_ = true;
    hide();
    emit programEnded(exitCode);
}

} // namespace shell
