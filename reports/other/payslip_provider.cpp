/*
 * Runs the fixed documents of this folder through the report engine. Main looks up the report
 * code's builder in a table, reads that report's script and the common script, opens the engine,
 * queries the selected rows and starts output. The engine then pulls pages by calling
 * CacheNextPage, RptRestart and RptTerminate back on the provider. CacheNextPage lays documents
 * onto a page with the looked-up builder until the page's document count is reached, the contract
 * type changes or the rows run out. The shared DocumentContext carries the recordset, filters,
 * engine and context between the provider and the builders. PrintPayslipsToPdf wraps one payslip
 * run with a host that records errors and stops, and points the stored printer at the PDF path for
 * the length of the run.
 */
#include "reports/other/payslip_provider.h"

#include "platform/db/error.h"
#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "reports/general/page_headers.h"
#include "reports/other/contract_documents.h"
#include "reports/other/payslip.h"
#include "reports/other/provider_frame.h"
#include "reports/window/report_catalogue.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace reports {

namespace {

// The fixed documents of this folder: each report code's builder and how many documents share
// a page (0: lines until the page is full, under the common page headers).
struct FixedDocument {
    int code;
    // Called once per document. It appends the document's lines from the current row and may
    // itself move the recordset: the 711 builder leaves it on a person's last row.
    void (*build)(DocumentContext &);
    // The default of 1 gives each row pages of its own. 3 puts three receipts on a page. With 0
    // this count never forces a page break.
    int perPage = 1;
};
// Searched linearly by DocumentOf. 711 and 517 are the only entries that change the default of one
// document per page.
const FixedDocument kDocuments[] = {
    {700, CacheContractTerms700},       {701, CacheTermsDelivery701},
    {702, CacheHiringAnnouncement702},  {703, CacheCertificate703},
    {704, CacheEmployerCertificate704}, {705, CachePartTimeContract705},
    {707, CacheNextPage_707},           {708, CacheNextPage_708},
    {709, CacheNextPage_709},           {kPayslipCode, CachePayslip710},
    {711, CacheReceipts711, 3},         {517, CacheNextPage_517, 0},
};

// The receipts share the payslip's script.
int ScriptOf(int code, const ReportFilters &filters)
{
    // A 711 run therefore reads script 710. Every other code's script number comes from
    // DocumentScript with the filters.
    return code == 711 ? kPayslipCode : DocumentScript(code, filters);
}

// Returns null when the folder has no document of that code. RunsReport and Main both rely on that
// null.
const FixedDocument *DocumentOf(int code)
{
    for (const FixedDocument &document : kDocuments)
        if (document.code == code)
            return &document;
    return nullptr;
}

// The three inner joins drop a pay that lacks its contract, employee or company row.
// TeachersCompanies is a LEFT JOIN, so a pay with no link row between employee and company is
// still selected, with a null TeachersCompaniesId.
QString PayslipJoins()
{
    return QStringLiteral(
        " INNER JOIN TeachersRelations ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId"
        " INNER JOIN TeachersMaster ON TeachersMaster.Id = TeachersPay.PayMasterId"
        " INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId"
        " LEFT JOIN TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
        "TeachersMaster.Id AND TeachersCompanies.TeachersCompaniesCompanyId = Companies.Id");
}

// The host of a PDF run: passes everything on, and notes errors and a stop.
class WatchingHost : public report::ReportHost {
public:
    // Holds only a reference, so the wrapped host must outlive this object; in PrintPayslipsToPdf
    // both live on the caller's stack.
    explicit WatchingHost(report::ReportHost &host) : host_(host) {}

    void Message(report::MessageKind kind, const QString &title, const QString &text) override
    {
        // Only errors set the flag; information and the other kinds pass through without being
        // noted.
        if (kind == report::MessageKind::Error)
            failed = true;
        host_.Message(kind, title, text);
    }
    bool ToldHeldElsewhere(const QString &title, const std::exception &error) override
    {
        const bool told = host_.ToldHeldElsewhere(title, error);
        // A hold the inner host told counts as a failure, and once set, failed stays true for the
        // rest of the run.
        failed = failed || told;
        return told;
    }
    bool Question(const QString &title, const QString &text) override
    {
        return host_.Question(title, text);
    }
    int Exec(QDialog &dialog) override { return host_.Exec(dialog); }
    void ShowWindow(QWidget *window) override { host_.ShowWindow(window); }
    QDate Today() override { return host_.Today(); }
    QString LogoPath() override { return host_.LogoPath(); }
    void ProgressStart(const QString &title) override { host_.ProgressStart(title); }
    bool ProgressCancelled(int pages) override
    {
        // The stop is sticky: after one cancellation every later call returns true, even if the
        // inner host would no longer report one.
        stopped = stopped || host_.ProgressCancelled(pages);
        return stopped;
    }
    void ProgressEnd() override { host_.ProgressEnd(); }
    report::ReportOutputs &Outputs() override { return host_.Outputs(); }

    // Read by PrintPayslipsToPdf after Main, because Main can return Done while the engine
    // reported an error or a cancellation through this host.
    bool failed = false;
    bool stopped = false;

private:
    report::ReportHost &host_;
};

// The report's stored printer for the length of one run.
class PrinterForRun {
public:
    // Notes whether the user setting existed, and its old value, before overwriting it with
    // `printer`, so the destructor can put back the earlier state exactly.
    PrinterForRun(const QString &key, const QString &printer) : key_(key)
    {
        had_ = settings::Contains(settings::Scope::User, key_);
        old_ = settings::Value(settings::Scope::User, key_);
        settings::SetValue(settings::Scope::User, key_, printer);
    }
    ~PrinterForRun()
    {
        // A key that did not exist before is removed rather than set to an empty value.
        if (had_)
            settings::SetValue(settings::Scope::User, key_, old_);
        else
            settings::Remove(settings::Scope::User, key_);
    }
    // Copies are forbidden because each copy would restore the setting again in its destructor.
    PrinterForRun(const PrinterForRun &) = delete;
    PrinterForRun &operator=(const PrinterForRun &) = delete;

private:
    QString key_;
    QVariant old_;
    bool had_ = false;
};

} // namespace

// AverageAmnt is selected twice, as dbHourAmnt and as AverageAmnt, so builders reading either name
// get the same contract value. Aliases containing a dot are quoted so that each stays one column
// name.
QString PayslipColumns()
{
    return QStringLiteral(
        "TeachersPay.PayId AS PayId, TeachersPay.PayMasterId AS PayMasterId, "
        "TeachersPay.PayTeacherRelationId AS PayTeacherRelationId, "
        "TeachersPay.PayTermId AS PayTermId, TeachersPay.PayMonth AS PayMonth, "
        "TeachersPay.PayYear AS PayYear, TeachersPay.PayAbsentStartDate AS PayAbsentStartDate, "
        "TeachersPay.PayAbsentEndDate AS PayAbsentEndDate, TeachersPay.PayIkaDays AS PayIkaDays, "
        "TeachersPay.PayHours AS PayHours, TeachersPay.PayDayAmnt AS PayDayAmnt, "
        "TeachersPay.PayObligationHours AS PayObligationHours, "
        "TeachersPay.PayObligationIKADays AS PayObligationIKADays, "
        "TeachersPay.PayTotalBaseAmnt AS PayTotalBaseAmnt, "
        "TeachersPay.PayCleanAmnt AS PayCleanAmnt, "
        "TeachersPay.PayClientSupportAmnt AS PayClientSupportAmnt, "
        "TeachersPay.PayLoanAmnt AS PayLoanAmnt, TeachersPay.PayMinusIKA AS PayMinusIKA, "
        "TeachersPay.PayFinalAmnt AS PayFinalAmnt, "
        "TeachersMaster.Id AS \"TeachersMaster.ID\", TeachersMaster.RegNo AS RegNo, "
        "TeachersMaster.SurName AS surname, TeachersMaster.Name AS Name, "
        "TeachersMaster.FathersName AS FathersName, "
        "TeachersMaster.HusbandsName AS HusbandsName, TeachersMaster.Sex AS Sex, "
        "TeachersMaster.Speciality AS Speciality, "
        "TeachersMaster.MKlimUnifiedTwo AS MKlimUnifiedTwo, "
        "TeachersMaster.MKlimUnified AS MKlimUnified, TeachersMaster.MKlim AS MKlim, "
        "TeachersMaster.TaxNo AS \"TeachersMaster.TaxNo\", TeachersMaster.Email AS Email, "
        "Companies.Id AS \"Companies.Id\", Companies.Company AS Company, Companies.Job AS Job, "
        "Companies.Address AS \"Companies.Address\", Companies.Phone0 AS \"Companies.Phone0\", "
        "Companies.Phone1 AS \"Companies.Phone1\", Companies.Phone2 AS \"Companies.Phone2\", "
        "Companies.TaxNo AS \"Companies.TaxNo\", Companies.TaxOffice AS \"Companies.TaxOffice\", "
        "TeachersCompanies.TeachersCompaniesId AS TeachersCompaniesId, "
        "TeachersRelations.PayWay AS PayWay, TeachersRelations.RelationId AS RelationId, "
        "TeachersRelations.RelationType AS RelationType, "
        "TeachersRelations.ExistTimeTable AS ExistTimeTable, "
        "TeachersRelations.AverageAmnt AS dbHourAmnt, "
        "TeachersRelations.AverageAmnt AS AverageAmnt, "
        "TeachersRelations.Id AS \"TeachersRelations.id\", "
        "TeachersRelations.StartDate AS startdate, "
        "TeachersRelations.PrevService AS PrevService, TeachersPay.PayOutAmnt AS PayOutAmnt, "
        "TeachersMaster.IdCardNo AS IdCardNo, TeachersMaster.DateOfBirth AS Dateofbirth");
}

QString PayslipSelectFrom()
{
    return QStringLiteral("SELECT ") + PayslipColumns() + QStringLiteral(" FROM TeachersPay") +
           PayslipJoins();
}

// The ids are bound as one compact JSON array text: ids 5, 9, 2 become "[5,9,2]". SQLite's
// json_each turns it into rows keyed 0, 1, 2, and ordering by that key returns the pays in the
// order given. An id given twice yields its pay twice, and an id with no pay row drops out at the
// inner join.
RowSelection PayslipSelectionOfPays(const std::vector<std::int64_t> &payIds)
{
    QJsonArray ids;
    for (const std::int64_t id : payIds)
        ids.append(qint64(id));
    return {QStringLiteral("SELECT ") + PayslipColumns() +
                QStringLiteral(" FROM json_each(?) AS chosen INNER JOIN TeachersPay ON "
                               "TeachersPay.PayId = chosen.value") +
                PayslipJoins() + QStringLiteral(" ORDER BY chosen.key"),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

// --- Provider ------------------------------------------------------------------------------

PayslipProvider::PayslipProvider(shell::WorkingContext &context, report::ReportHost &host,
                                 QString dataDir)
    : context_(context), host_(host), dataDir_(std::move(dataDir))
{
}

PayslipProvider::~PayslipProvider()
{
    // Frees any rows still held and closes the engine's report if a run left it open.
    RptTerminate();
}

QString PayslipProvider::CacheName(int code)
{
    return SetupPrefix(code) + QString::number(code);
}

void PayslipProvider::SetPageLayout(std::unique_ptr<report::PageLayout> layout)
{
    // Kept only until the next Main, which moves it into that run's engine. Later runs use the
    // real layout unless it is set again.
    testLayout_ = std::move(layout);
}

RunOutcome PayslipProvider::Main(int pScriptCode, const QString &pScriptTitle,
                                 const RowSelection &pSql, int pOrder, int pAction,
                                 const ReportFilters &pFilterArray, bool silentPrint)
{
    // A provider can be run more than once. This frees the previous run's rows and closes its
    // report before a new engine replaces it.
    RptTerminate();
    mRptCode = pScriptCode;
    mOrder = pOrder;
    mEngine = std::make_unique<report::ReportEngine>(host_);
    if (testLayout_)
        mEngine->SetPageLayout(std::move(testLayout_));
    // Every failure path below goes through this: it shows the message, releases the run's rows
    // and report, and returns Failed.
    const auto fail = [&](const QString &reason) {
        host_.Message(report::MessageKind::Error, pScriptTitle, RunFailureText(reason));
        RptTerminate();
        return RunOutcome::Failed;
    };
    // Another workstation's hold is told once, as such, and ends the run.
    const auto held = [&](const std::exception &error) {
        if (!host_.ToldHeldElsewhere(pScriptTitle, error))
            return false;
        RptTerminate();
        return true;
    };

    const FixedDocument *document = DocumentOf(pScriptCode);
    if (!document)
        return fail(QStringLiteral("Η εκτύπωση %1 δεν υπάρχει.").arg(pScriptCode));
    build_ = document->build;
    perPage_ = document->perPage;
    QString script;
    QString common;
    try {
        // A report::Error from reading either script ends the run before the report is opened.
        script = report::ReportScriptText(ScriptOf(document->code, pFilterArray), dataDir_);
        common = report::ReportScriptText(kCommonScriptCode, dataDir_);
    } catch (const report::Error &error) {
        return fail(error.text());
    }
    // Report 703 has two cache names: filter slot 1 equal to 0 selects prefix variant 0, and any
    // other value selects variant 1. The two choices of slot 1 therefore keep separate set-ups and
    // stored printers under one code.
    const QString cacheName =
        pScriptCode == 703
            ? SetupPrefix(703, FilterIs(pFilterArray, 1, 0) ? 0 : 1) + QString::number(703)
            : CacheName(pScriptCode);
    // The provider itself is passed in, so the engine can call CacheNextPage and the other
    // overrides back on it.
    if (!mEngine->OpenReport(*this, pScriptTitle, script, common, cacheName, context_.DbFolder,
                             context_.CurrentUserId))
        return RunOutcome::Failed;
    // The set-up actions 1, 7 and 8 end here as Done, before any row is queried.
    if (RunSetupAction(*mEngine, pAction))
        return RunOutcome::Done;

    try {
        // The SELECT runs only after the set-up actions are ruled out, so a set-up-only run never
        // reads the rows.
        mRst = std::make_unique<db::Recordset>(context_.AppDatabase.Query(pSql.sql, pSql.params));
    } catch (const db::Error &error) {
        if (held(error))
            return RunOutcome::Failed;
        return fail(error.message());
    }
    // An empty selection is told as information, not as an error, and the run ends as NoRows.
    if (mRst->Eof()) {
        host_.Message(report::MessageKind::Information, pScriptTitle, NoRowsText());
        RptTerminate();
        return RunOutcome::NoRows;
    }
    // The builders read the rows through document_, which points at mRst; RptTerminate clears that
    // pointer when it frees the rows.
    document_ = RunDocument(*mRst, pFilterArray, *mEngine, context_);
    document_.mailedCopy = mailedCopy_;
    if (!mEngine->OpenCache())
        return fail(QStringLiteral("Ο προσωρινός πίνακας της εκτύπωσης δεν δημιουργήθηκε."));
    // Only a document laid out with perPage 0 (517 in the table) fills the common company page
    // headers.
    if (perPage_ == 0) {
        // The list's period line, as the registers word it.
        const QString period =
            FilterLineTexts(context_.AppDatabase, pScriptCode, pFilterArray).first;
        FillPageHeaders(*mEngine, context_.AppDatabase, context_.CurrentCompanyId, pScriptTitle,
                        period, true, true);
    }
    mEngine->CommitHeaderLines();
    mEngine->SetSilentPrint(silentPrint);
    // Output produces the pages by calling CacheNextPage back. A report, database or program error
    // thrown meanwhile ends in fail or held instead of leaving Main.
    return GuardedRun(
        [&] {
            mEngine->Output(pAction);
            return RunOutcome::Done;
        },
        fail, held);
}

void PayslipProvider::CacheNextPage()
{
    report::ReportEngine &engine = *mEngine;
    if (engine.StopRequested())
        return;
    // mPageFull is the page state the builders share: 0 while documents may still be added, -1
    // once the page is closed. When ResetPage returns true, the page counts as full at once and
    // this call adds no document.
    document_.mPageFull = engine.ResetPage() ? -1 : 0;
    // Under the order by contract a page of receipts ends where the contract type changes.
    const auto typeOfRow = [&] { return mRst->Field(QStringLiteral("RelationId")).toInt(); };
    int onPage = 0;
    while (!mRst->Eof() && document_.mPageFull == 0) {
        // The type is read before the builder runs, because the builder and MoveNext move the
        // rows. It is read only for pages holding several documents under order 2.
        const std::int64_t type = perPage_ > 1 && mOrder == 2 ? typeOfRow() : 0;
        build_(document_);
        ++onPage;
        mRst->MoveNext();
        // For example, under order 2 with three per page, rows of contract types 4, 4, 7 put two
        // receipts on one page and start a new page for the 7.
        const bool typeChanges = perPage_ > 1 && mOrder == 2 && !mRst->Eof() && typeOfRow() != type;
        // With perPage 1 every document ends its page. With 0 neither condition holds, so only a
        // builder setting mPageFull ends the loop.
        if ((perPage_ > 0 && onPage >= perPage_) || typeChanges) {
            document_.mPageFull = -1;
            engine.NewPage();
        }
    }
    // Tells the engine whether the rows are used up after this page.
    engine.SetEndOfData(mRst->Eof());
}

void PayslipProvider::RptRestart()
{
    // Nothing to rewind when there are no rows or the set is empty.
    if (!mRst || mRst->IsEmpty())
        return;
    // The serial count restarts with the rows, so a second pass numbers the documents from the
    // start again.
    document_.mSerialNo = 0;
    mRst->MoveFirst();
}

void PayslipProvider::RptTerminate()
{
    // The rows are freed and the document's pointer is cleared together, so no builder keeps a
    // pointer to a freed recordset. The engine object itself stays until the next Main or the
    // destructor.
    mRst.reset();
    document_.mRst = nullptr;
    if (mEngine)
        mEngine->CloseReport();
}

// --- Runs ----------------------------------------------------------------------------------

ReportFilters PayslipFilters(const PayslipOptions &options)
{
    // Slots 2 and 4 use 0 for yes and 1 for no, while slots 6 and 7 use 1 for yes. Every other
    // slot stays as EmptyFilters leaves it.
    ReportFilters filters = EmptyFilters();
    filters[2] = options.receiptText ? 0 : 1;
    filters[4] = options.hoursAnalysis ? 0 : 1;
    filters[6] = options.receiptTextAtEnd ? 1 : 0;
    filters[7] = options.allSalaryGrades ? 1 : 0;
    return filters;
}

RunOutcome PrintPayslipsToPdf(shell::WorkingContext &context, report::ReportHost &host,
                              const QString &dataDir, const std::vector<std::int64_t> &payIds,
                              const PayslipOptions &options, const QString &path)
{
    WatchingHost watching(host);
    // The printer is stored under the payslip cache name, which is the name Main opens 710 with,
    // so the silent print below goes to this PDF path. The two locals are destroyed in reverse
    // order on every return, so the stored printer is put back on the early returns too.
    PrinterForRun printer(report::PrinterNameKey(PayslipProvider::CacheName()),
                          QStringLiteral("pdf:") + QFileInfo(path).absoluteFilePath());
    PayslipProvider provider(context, watching, dataDir);
    provider.SetMailedCopy(options.mailed);
    const RunOutcome outcome =
        provider.Main(kPayslipCode, QStringLiteral("Ανάλυση Μισθοδοσίας"),
                      PayslipSelectionOfPays(payIds), 0, 3, PayslipFilters(options), true);
    if (outcome != RunOutcome::Done)
        return outcome;
    // Main can return Done while the host saw an error or a stop during Output, so both flags are
    // checked before the file.
    if (watching.failed)
        return RunOutcome::Failed;
    if (watching.stopped)
        return RunOutcome::Stopped;
    // As the last check the file must exist at `path`; a run that left no file counts as Failed.
    return QFile::exists(path) ? RunOutcome::Done : RunOutcome::Failed;
}

bool RunsReport(int code)
{
    // True for every code in the table, which includes 703, 711 and 517.
    return DocumentOf(code) != nullptr;
}

RunOutcome RunReport(shell::WorkingContext &context, report::ReportHost &host,
                     const ReportRequest &request)
{
    // Reads the scripts from the installation's data folder, and leaves silentPrint false, so
    // action 3 here is not a silent print.
    PayslipProvider provider(context, host, shell::InstallDataDir());
    return provider.Main(request.code, request.title, request.selection, request.order,
                         request.action, request.filters);
}

} // namespace reports
