#include "app/report_runs.h"

#include "app/document_runs.h"
#include "files/registry/registry_commands.h"
#include "reports/general/window_runner.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"

#include <QVariantList>

namespace app {

void RegisterReportRuns(shell::WindowRegistry &registry)
{
    reports::ReportProviders providers;
    providers.Register(reports::ProviderKind::General, reports::MakeGeneralRunner);
    providers.RegisterFileExport([](shell::WorkingContext &context,
                                    shell::MessageService &messages,
                                    const reports::FileExportCall &call) {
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
    reports::RegisterReportWindows(registry, providers);
}

} // namespace app
