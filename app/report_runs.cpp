/*
 * Fills one ReportProviders table with a factory for each provider kind, the file export, the
 * e-mail host and the fund-file writer, then registers the report windows over it. The window
 * picks a factory by provider kind. Each factory builds a runner from the services the window
 * passes. Special reports share one runner type that calls a plain function once per Main.
 */
#include "app/report_runs.h"

#include "app/document_runs.h"
#include "files/insurance/fund_file_dispatch.h"
#include "files/registry/registry_commands.h"
#include "reports/general/window_runner.h"
#include "reports/other/special_runs.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"

#include <QVariantList>

namespace app {

namespace {

using SpecialRunFunction = void (*)(shell::WorkingContext &, report::ReportHost &,
                                    const reports::SpecialRun &);

// A special report of the report window: one run per call, ended within it.
class SpecialRunner : public reports::ReportRunner {
public:
    SpecialRunner(const reports::ProviderServices &services, SpecialRunFunction run)
        : services_(services), run_(run)
    {
    }
    // The call's code, title, its three statements, action and filters are copied into a
    // SpecialRun in that order; the run ends inside the function, and nothing is kept for
    // RptTerminate.
    void Main(const reports::ReportCall &call) override
    {
        run_(services_.context, services_.host,
             {call.scriptCode, call.scriptTitle, call.sql, call.sql2, call.sql3, call.action,
              call.filters});
    }

private:
    reports::ProviderServices services_;
    SpecialRunFunction run_;
};

// The function pointer is captured by value, so every set of services gets its own SpecialRunner
// over the same function.
reports::ReportProviders::Factory SpecialFactory(SpecialRunFunction run)
{
    return [run](const reports::ProviderServices &services) {
        return std::make_unique<SpecialRunner>(services, run);
    };
}

} // namespace

void RegisterReportRuns(shell::WindowRegistry &registry)
{
    reports::ReportProviders providers;
    providers.Register(reports::ProviderKind::General, reports::MakeGeneralRunner);
    providers.Register(reports::ProviderKind::Logistic,
                       SpecialFactory(reports::RunAccountingEntry));
    providers.Register(reports::ProviderKind::MonthHours, SpecialFactory(reports::RunMonthHours));
    providers.Register(reports::ProviderKind::Subsidised,
                       SpecialFactory(reports::RunSubsidyStatement));
    providers.Register(reports::ProviderKind::InsuranceCertificate,
                       SpecialFactory(reports::RunInsuranceCertificate));
    providers.Register(reports::ProviderKind::BankLetter,
                       SpecialFactory(reports::RunBankCoverLetter));
    // Both bank-letter kinds run the same cover-letter function.
    providers.Register(reports::ProviderKind::BankLetterAlpha,
                       SpecialFactory(reports::RunBankCoverLetter));
    providers.RegisterFileExport([](shell::WorkingContext &context, shell::MessageService &messages,
                                    const reports::FileExportCall &call) {
        // The filters are copied into a QVariantList for the registry export.
        return registry::RunRegistryFileExport(
            context, messages, call.code, call.reportText, call.sql,
            QVariantList(call.filters.begin(), call.filters.end()));
    });
    // The documents, declarations and mailed payslips; the general provider serves every other
    // code through the first runner.
    providers.Register(reports::ProviderKind::General, MakeGeneralOrDocumentRunner);
    providers.Register(reports::ProviderKind::PaperDeclaration, MakePaperDeclarationRunner);
    providers.Register(reports::ProviderKind::DeclarationFileForm, MakeDeclarationFileFormRunner);
    providers.Register(reports::ProviderKind::Email, MakeEmailRunner);
    providers.RegisterEmailHost(HostEmailPanel);
    providers.RegisterFundFileWriter(insurance::MakeFundFileWriter());
    // Comes last, so the report windows see every provider registered above.
    reports::RegisterReportWindows(registry, providers);
}

} // namespace app
