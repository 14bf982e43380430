#include "reports/window/windows.h"

#include "reports/window/frm_teachers_reports0.h"
#include "shell/window_registry.h"

namespace reports {

void RegisterReportWindows(shell::WindowRegistry &registry)
{
    RegisterReportWindows(registry, ReportProviders());
}

void RegisterReportWindows(shell::WindowRegistry &registry, const ReportProviders &providers)
{
    registry.Register(QStringLiteral("frmTeachersReports0"), shell::WindowMode::Child,
                      [providers](const shell::WindowRequest &r) {
                          return new frmTeachersReports0(r.context, r.messages, r.mainWindow,
                                                         providers);
                      });
}

} // namespace reports
