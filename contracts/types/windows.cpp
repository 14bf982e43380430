/*
 * Adds the contract-type window to the shell's registry under the name frmRelations, as a child
 * window.
 */
#include "contracts/types/windows.h"

#include "contracts/types/relations_window.h"
#include "shell/window_registry.h"

namespace contracts {

void RegisterContractTypeWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmRelations"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &request) {
                          // Each request builds a new frmRelations from the request's context,
                          // messages and main window.
                          return new frmRelations(request.context, request.messages,
                                                  request.mainWindow);
                      });
}

} // namespace contracts
