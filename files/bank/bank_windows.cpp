/*
 * Registers the bank tool window as modal under "frmTeachersTools_Bank"; each request builds a
 * fresh window from its context and messages, with the main window as its parent.
 */
#include "files/bank/bank_windows.h"

#include "files/bank/frm_teachers_tools_bank.h"
#include "shell/window_registry.h"

namespace bank {

void RegisterBankWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersTools_Bank"), shell::WindowMode::Modal,
                      [](const shell::WindowRequest &request) -> QWidget * {
                          return new frmTeachersTools_Bank(request.context, request.messages,
                                                           &request.mainWindow);
                      });
}

} // namespace bank
