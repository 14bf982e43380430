#include "app/report_runs.h"

#include "files/insurance/fund_file_510.h"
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
    providers.RegisterFundFileWriter(insurance::MakeFundFileWriter());
    reports::RegisterReportWindows(registry, providers);
}

} // namespace app
