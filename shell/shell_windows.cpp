#include "shell/window_registry.h"

#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/windows/about_window.h"
#include "shell/windows/calculator.h"
#include "shell/windows/calendar_window.h"
#include "shell/windows/change_dialogs.h"
#include "shell/windows/find_window.h"
#include "shell/windows/pay_term_dialog.h"
#include "shell/windows/sort_window.h"
#include "shell/windows/tips_window.h"
#include "shell/windows/update_settings.h"

namespace shell {

// One line per window of the shell that the main window opens by name, e.g.
//     registry.Register(QStringLiteral("frmAbout"), WindowMode::Modal, ...);
// The main window is request.mainWindow (it is the ContextHost of the change dialogs). It checks
// the user's rights, and for the company, workstation and user dialogs that there is another
// row to change to, before it calls a factory.
void RegisterShellWindows(WindowRegistry &registry)
{
    const auto child = WindowMode::Child;
    const auto modal = WindowMode::Modal;
    registry.Register(QStringLiteral("frmChangePayTerm"), child, [](const WindowRequest &r) {
        return new frmChangePayTerm(r.context, r.messages, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmChangeCompany"), child, [](const WindowRequest &r) {
        return new frmChangeCompany(r.context, r.messages, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmChangeDate"), child, [](const WindowRequest &r) {
        return new frmChangeDate(r.context, r.messages, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmChangeStation"), child, [](const WindowRequest &r) {
        return new frmChangeStation(r.context, r.messages, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmChangeUser"), child, [](const WindowRequest &r) {
        return new frmChangeUser(r.context, r.messages, r.mainWindow);
    });
    // Find and sort serve the active record window when it offers its list.
    registry.Register(QStringLiteral("frmFind"), modal, [](const WindowRequest &r) {
        return new frmFind(r.messages, r.context.Symbols(),
                           dynamic_cast<ListWindow *>(r.activeChild));
    });
    registry.Register(QStringLiteral("frmSort"), modal, [](const WindowRequest &r) {
        auto *sort = new frmSort(r.messages);
        sort->pSActiveFrm(dynamic_cast<ListWindow *>(r.activeChild));
        return sort;
    });
    registry.Register(QStringLiteral("frmCalendar"), child, [](const WindowRequest &r) {
        return new frmCalendar(r.context, r.messages, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmCalculator"), child, [](const WindowRequest &r) {
        return new frmCalculator(r.context, r.mainWindow);
    });
    registry.Register(QStringLiteral("frmAbout"), modal,
                      [](const WindowRequest &r) { return new frmAbout(r.context, r.messages); });
    registry.Register(QStringLiteral("frmAutoUpdate"), modal, [](const WindowRequest &r) {
        return new frmAutoUpdate(r.context, r.messages);
    });
    // Tips that cannot be read open nothing, and say nothing.
    registry.Register(QStringLiteral("frmTipOfDay"), child,
                      [](const WindowRequest &r) -> QWidget * {
                          auto *tips = new frmTipOfDay(r.context);
                          if (tips->Loaded())
                              return tips;
                          delete tips;
                          return nullptr;
                      });
}

} // namespace shell
