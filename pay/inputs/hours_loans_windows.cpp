/*
 * Registers the loans and hours windows with the shell's registry as child windows; each factory
 * builds a new window on the request's context, messages and main window.
 */
#include "pay/inputs/hours_loans_windows.h"

#include "pay/inputs/frm_teachers_hours.h"
#include "pay/inputs/frm_teachers_loans.h"
#include "shell/window_registry.h"

namespace payinputs {

void RegisterHoursAndLoansWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersLoans"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) -> QWidget * {
                          return new frmTeachersLoans(r.context, r.messages, &r.mainWindow);
                      });
    registry.Register(QStringLiteral("frmTeachersHours"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) -> QWidget * {
                          return new frmTeachersHours(r.context, r.messages, &r.mainWindow);
                      });
}

} // namespace payinputs
