/*
 * Registers the report window and the three print-choice dialogs with a window registry, each
 * under the name it is opened by. Every factory lambda captures its own copy of the providers, so
 * later runs use the set that was given at registration.
 */
#include "reports/window/windows.h"

#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/rpt_dialog_bank.h"
#include "reports/window/rpt_dialog_fmy.h"
#include "reports/window/rpt_dialog_ika.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

namespace reports {

void RegisterReportWindows(shell::WindowRegistry &registry)
{
    // Forwards to the overload below with a default-constructed ReportProviders.
    RegisterReportWindows(registry, ReportProviders());
}

void RegisterReportWindows(shell::WindowRegistry &registry, const ReportProviders &providers)
{
    registry.Register(QStringLiteral("frmTeachersReports0"), shell::WindowMode::Child,
                      [providers](const shell::WindowRequest &r) {
                          return new frmTeachersReports0(r.context, r.messages, r.mainWindow,
                                                         providers);
                      });
    RegisterPrintChoiceDialogs(registry, providers);
}

void RegisterPrintChoiceDialogs(shell::WindowRegistry &registry, const ReportProviders &providers)
{
    // Builds the services anew for each request, pairing that request's context, messages and
    // main-window report host with the captured providers.
    const auto services = [providers](const shell::WindowRequest &r) {
        return PrintChoiceDialog::Services{r.context, r.messages, r.mainWindow.ReportHost(),
                                           providers};
    };
    registry.Register(
        QStringLiteral("frmRptIKA"), shell::WindowMode::Modal,
        [services](const shell::WindowRequest &r) { return new frmRptIKA(services(r)); });
    registry.Register(
        QStringLiteral("frmRptBank"), shell::WindowMode::Modal,
        [services](const shell::WindowRequest &r) { return new frmRptBank(services(r)); });
    // The tax tool hands the report code as the caller value when it opens the dialog by name.
    registry.Register(QStringLiteral("frmRptFMY"), shell::WindowMode::Modal,
                      [services](const shell::WindowRequest &r) {
                          auto *dialog = new frmRptFMY(services(r));
                          // r.caller is copied as it comes into mrptCode before the dialog is
                          // returned.
                          dialog->mrptCode = r.caller;
                          return dialog;
                      });
}

} // namespace reports
