/*
 * Builds the report runners that the report window dispatches to for documents, declarations and
 * mailed payslips. Each runner reads the key column of every row of the window's statement once,
 * through KeysOf, and turns those keys into a RowSelection that its provider reads again through
 * its own columns. Filters pass through FiltersOf. GeneralOrDocumentRunner hands the codes
 * RunsReport rejects to a general runner and keeps it for RptTerminate. DeclarationRunner wraps
 * one form object built at construction. EmailRunner gives the selection to the window's e-mail
 * panel, which prints one payslip PDF per row.
 */
#include "app/document_runs.h"

#include "mail/email_panel.h"
#include "reports/general/window_runner.h"
#include "reports/other/contract_documents.h"
#include "reports/other/declaration_disk.h"
#include "reports/other/declaration_paper.h"
#include "reports/other/declaration_rows.h"
#include "reports/other/payslip_provider.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>
#include <vector>

namespace app {

namespace {

using reports::ReportCall;
using reports::RowSelection;

// The key of every row of `sql`, in its order, each once.
std::vector<std::int64_t> KeysOf(db::Database &database, const QString &sql, const QString &key)
{
    std::vector<std::int64_t> keys;
    std::set<std::int64_t> seen;
    // A blank or whitespace-only statement is never run and gives no keys.
    if (sql.trimmed().isEmpty())
        return keys;
    // The statement's own ORDER BY decides the order of the keys, and the selections built from
    // them keep it.
    for (db::Recordset rows = database.Query(sql); !rows.Eof(); rows.MoveNext()) {
        const std::int64_t id = rows.Field(key).toInt();
        // insert reports false for a key already seen, so only its first row counts: keys 5, 3, 5,
        // 7 give 5, 3, 7.
        if (seen.insert(id).second)
            keys.push_back(id);
    }
    return keys;
}

// The declaration rows of the pays of `payIds`, in that order.
RowSelection DeclarationRowsInOrder(const std::vector<std::int64_t> &payIds)
{
    // The pay ids are bound as one compact JSON array parameter, for example [12,7,30], instead of
    // one placeholder per id.
    QJsonArray ids;
    for (const std::int64_t id : payIds)
        ids.append(qint64(id));
    // json_each gives each array element with its index as key (0, 1, 2), so ordering by
    // chosen.key returns the pays in the order of payIds; pays not in the array are dropped, and
    // an empty array gives no rows.
    return {reports::DeclarationSelectFrom() +
                QStringLiteral(" INNER JOIN json_each(?) AS chosen ON chosen.value = "
                               "TeachersPay.PayId ORDER BY chosen.key"),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

// The rows a document of `code` reads, of the rows the window's statement chose.
RowSelection DocumentRows(db::Database &database, int code, const QString &sql)
{
    // Code 707 selects by company link id; 517, 710 and 711 select by pay id; every other code
    // selects by relation id. Each branch reads its column from the same window statement.
    if (code == 707)
        return reports::EmployeeSelectionOfLinks(
            KeysOf(database, sql, QStringLiteral("TeachersCompanies.TeachersCompaniesId")));
    if (code == 517 || code == 710 || code == 711)
        return reports::PayslipSelectionOfPays(
            KeysOf(database, sql, QStringLiteral("TeachersPay.PayId")));
    return reports::ContractSelectionOfRelations(
        KeysOf(database, sql, QStringLiteral("TeachersRelations.Id")));
}

// Converts the eleven window filter values, index for index, into a filter set that starts from
// EmptyFilters.
reports::ReportFilters FiltersOf(const std::array<QVariant, 11> &values)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    for (std::size_t i = 0; i < values.size(); ++i)
        filters[i] = db::Value::fromVariant(values[i]);
    return filters;
}

// For actions 7 and 8 the runners build no row selection, so the window statement is not read.
bool SetupsOnly(const ReportCall &call)
{
    return call.action == 7 || call.action == 8;
}

// Runs the codes RunsReport accepts as document reports over the chosen rows, and sends every
// other code to a general runner.
class GeneralOrDocumentRunner : public reports::ReportRunner {
public:
    explicit GeneralOrDocumentRunner(const reports::ProviderServices &services)
        : services_(services)
    {
    }

    void Main(const ReportCall &call) override
    {
        // A new general runner replaces any earlier one on each such call, so RptTerminate reaches
        // only the latest one.
        if (!reports::RunsReport(call.scriptCode)) {
            general_ = reports::MakeGeneralRunner(services_);
            general_->Main(call);
            return;
        }
        shell::WorkingContext &context = services_.context;
        reports::ReportRequest request;
        request.code = call.scriptCode;
        request.title = call.scriptTitle;
        // For setup-only actions the request keeps its default selection.
        if (!SetupsOnly(call))
            request.selection = DocumentRows(context.AppDatabase, call.scriptCode, call.sql);
        request.order = call.order;
        request.action = call.action;
        request.filters = FiltersOf(call.filters);
        reports::RunReport(context, services_.host, request);
    }
    // Only the general path leaves anything to end; after a document run this does nothing.
    void RptTerminate() override
    {
        if (general_)
            general_->RptTerminate();
    }

private:
    reports::ProviderServices services_;
    std::unique_ptr<reports::ReportRunner> general_;
};

// A declaration form over the pays the statement chose, in its order.
template <typename Form> class DeclarationRunner : public reports::ReportRunner {
public:
    // The form is built once per runner, with the install data folder. context_ is a reference, so
    // the context in services must outlive the runner.
    explicit DeclarationRunner(const reports::ProviderServices &services)
        : context_(services.context),
          form_(services.context, services.host, shell::InstallDataDir())
    {
    }

    void Main(const ReportCall &call) override
    {
        RowSelection rows;
        // The pay ids go through DeclarationRowsInOrder, which joins them back in statement order,
        // instead of through a payslip selection.
        if (!SetupsOnly(call))
            rows = DeclarationRowsInOrder(
                KeysOf(context_.AppDatabase, call.sql, QStringLiteral("TeachersPay.PayId")));
        form_.Main(call.scriptCode, call.scriptTitle, rows, call.order, call.action,
                   FiltersOf(call.filters));
    }
    void RptTerminate() override { form_.RptTerminate(); }

private:
    shell::WorkingContext &context_;
    Form form_;
};

class EmailRunner : public reports::ReportRunner {
public:
    explicit EmailRunner(const reports::ProviderServices &services) : services_(services) {}

    void Main(const ReportCall &call) override
    {
        // Without an e-mail panel on the window the call returns without a message.
        mail::sspOtherFiltersEmail *panel = mail::sspOtherFiltersEmail::Of(services_.window);
        if (!panel)
            return;
        shell::WorkingContext &context = services_.context;
        // Unlike the other runners, this one builds the selection for every action, including 7
        // and 8.
        const RowSelection rows = reports::PayslipSelectionOfPays(
            KeysOf(context.AppDatabase, call.sql, QStringLiteral("TeachersPay.PayId")));
        const reports::ReportFilters filters = FiltersOf(call.filters);
        reports::PayslipOptions options;
        // The payslip options come from filter slots 2, 4 and 6; the grades and mailed flags are
        // fixed for every mailed run.
        options.receiptText = reports::FilterIs(filters, 2, 0);
        options.hoursAnalysis = reports::FilterIs(filters, 4, 0);
        options.receiptTextAtEnd = reports::FilterIs(filters, 6, 1);
        // The mailed payslip always states the salary grades.
        options.allSalaryGrades = true;
        options.mailed = true;
        report::ReportHost &host = services_.host;
        const QString dataDir = shell::InstallDataDir();
        // The panel runs the selection's SQL with its params. For each row the callback prints
        // that row's PayId alone to the given path and reports success only on RunOutcome::Done.
        // The callback holds references to the context and host, so it must not be kept past them.
        panel->RunEmail(
            call.scriptCode, call.scriptTitle, rows.sql, call.action, call.pdfPrinterName,
            [&context, &host, dataDir, options](const db::Recordset &row, const QString &path) {
                return reports::PrintPayslipsToPdf(context, host, dataDir,
                                                   {row.Field(QStringLiteral("PayId")).toInt()},
                                                   options, path) == reports::RunOutcome::Done;
            },
            rows.params);
    }

private:
    reports::ProviderServices services_;
};

} // namespace

// Each factory returns a new runner per call, built from the given services.
std::unique_ptr<reports::ReportRunner>
MakeGeneralOrDocumentRunner(const reports::ProviderServices &services)
{
    return std::make_unique<GeneralOrDocumentRunner>(services);
}

std::unique_ptr<reports::ReportRunner>
MakePaperDeclarationRunner(const reports::ProviderServices &services)
{
    // The paper form and the file form share DeclarationRunner and differ only in the form type.
    return std::make_unique<DeclarationRunner<reports::cls_RptTeachersAPD>>(services);
}

std::unique_ptr<reports::ReportRunner>
MakeDeclarationFileFormRunner(const reports::ProviderServices &services)
{
    return std::make_unique<DeclarationRunner<reports::cls_RptTeachersAPDDisk>>(services);
}

std::unique_ptr<reports::ReportRunner> MakeEmailRunner(const reports::ProviderServices &services)
{
    return std::make_unique<EmailRunner>(services);
}

// Forwards to the mail panel with the application database of the context, passing ownership of
// both callbacks.
void HostEmailPanel(QWidget *window, shell::WorkingContext &context,
                    shell::MessageService &messages, std::function<QString()> reportTitle,
                    std::function<void(const QString &)> runReport)
{
    mail::AttachEmailPanel(window, context.AppDatabase, messages, std::move(reportTitle),
                           std::move(runReport));
}

} // namespace app
