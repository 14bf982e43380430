/*
 * Registers the pay window with the shell's registry as a child window named "frmTeachersPay",
 * built from the request's context, messages and main window.
 */
#include "pay/window/windows.h"

#include "pay/window/frm_teachers_pay.h"
#include "shell/window_registry.h"

namespace paywindow {

void RegisterPayWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersPay"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) -> QWidget * {
                          return new frmTeachersPay(r.context, r.messages, &r.mainWindow);
                      });
}

} // namespace paywindow
