/*
 * Registers the modal window name frmTeachersTools_2 with a factory that builds a new
 * frmTeachersTools_2 per request from its context, messages, main window and caller.
 */
#include "files/tax/tax_windows.h"

#include "files/tax/frm_teachers_tools_2.h"
#include "shell/window_registry.h"

namespace tax {

void RegisterTaxWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersTools_2"), shell::WindowMode::Modal,
                      [](const shell::WindowRequest &request) -> QWidget * {
                          return new frmTeachersTools_2(request.context, request.messages,
                                                        &request.mainWindow, request.caller);
                      });
}

} // namespace tax
