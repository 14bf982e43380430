/*
 * Registers the three system windows by name, each with a factory that builds the window from the
 * request's context, messages and main window. The two child windows pass through HoldMenuEntry,
 * which keeps their menu entry disabled until they emit unloaded. The modal check dialog gets no
 * parent and no menu hold, only the main window's icon.
 */
#include "maintenance/system_windows.h"

#include "maintenance/system_check_window.h"
#include "maintenance/system_reports_window.h"
#include "maintenance/system_window.h"
#include "shell/context/install_folders.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

namespace maintenance {

namespace {

// The window's menu entry stays disabled while the window is open.
template <typename Window>
QWidget *HoldMenuEntry(shell::frmMdi &mdi, const QString &entry, Window *window)
{
    // The entry is re-enabled by a connection whose context is the main window; entry is captured
    // by value and the main window by reference.
    mdi.SetEntryEnabled(entry, false);
    QObject::connect(window, &Window::unloaded, &mdi,
                     [&mdi, entry] { mdi.SetEntryEnabled(entry, true); });
    return window;
}

} // namespace

void RegisterSystemWindows(shell::WindowRegistry &registry)
{
    // Uses the installation's program folder.
    RegisterSystemWindowsFrom(registry, shell::ProgramFolder());
}

void RegisterSystemWindowsFrom(shell::WindowRegistry &registry, const QString &programFolder)
{
    registry.Register(QStringLiteral("frmSystem"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) {
                          return HoldMenuEntry(r.mainWindow, QStringLiteral("mnuParam_0"),
                                               new frmSystem(r.context, r.messages, r.mainWindow));
                      });
    registry.Register(QStringLiteral("frmSystemReports"), shell::WindowMode::Child,
                      [programFolder](const shell::WindowRequest &r) {
                          return HoldMenuEntry(r.mainWindow, QStringLiteral("mnuParamSystem_0"),
                                               new frmSystemReports(r.context, r.messages,
                                                                    r.mainWindow, programFolder));
                      });
    registry.Register(QStringLiteral("frmSystemCheck"), shell::WindowMode::Modal,
                      [programFolder](const shell::WindowRequest &r) -> QWidget * {
                          auto *dialog = new frmSystemCheck(r.context, r.messages, programFolder);
                          dialog->setWindowIcon(r.mainWindow.windowIcon());
                          return dialog;
                      });
}

} // namespace maintenance
