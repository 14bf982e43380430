/*
 * Registers the teachers' declaration tool as a modal window named frmTeachersTools. Each request
 * builds a new window from the request's context and message service, with the main window as its
 * parent.
 */
#include "files/insurance/insurance_windows.h"

#include "files/insurance/frm_teachers_tools.h"
#include "shell/window_registry.h"

namespace insurance {

void RegisterInsuranceWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersTools"), shell::WindowMode::Modal,
                      [](const shell::WindowRequest &request) -> QWidget * {
                          return new frmTeachersTools(request.context, request.messages,
                                                      &request.mainWindow);
                      });
}

} // namespace insurance
