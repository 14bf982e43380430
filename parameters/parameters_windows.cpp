/*
 * Registers with the window registry a factory for each of the four pay-parameter child windows,
 * keyed by window name. Each factory builds its window on the request's context, messages and main
 * window, then passes it through HoldEntry so its menu entry follows the window's lifetime.
 */
#include "parameters/parameters_windows.h"

#include "parameters/family_bonus_window.h"
#include "parameters/salary_scale_window.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

namespace parameters {

namespace {

// The window's menu entry stays disabled while the window is open.
template <typename Window>
QWidget *HoldEntry(shell::frmMdi &mdi, const QString &entry, Window *window)
{
    // The entry is disabled as soon as the window is built and enabled again by the window's
    // unloaded signal. The main window is the connection's context object, so the connection ends
    // with it. The entry name is captured by value because the argument does not outlive this
    // call.
    mdi.SetEntryEnabled(entry, false);
    QObject::connect(window, &Window::unloaded, &mdi,
                     [&mdi, entry] { mdi.SetEntryEnabled(entry, true); });
    return window;
}

void RegisterScale(shell::WindowRegistry &registry, ScaleGeneration generation,
                   const QString &entry)
{
    // The registry key is the generation's WindowName, the same name the window sets as its object
    // name.
    registry.Register(SalaryScaleWindow::WindowName(generation), shell::WindowMode::Child,
                      [generation, entry](const shell::WindowRequest &r) {
                          return HoldEntry(r.mainWindow, entry,
                                           new SalaryScaleWindow(generation, r.context, r.messages,
                                                                 r.mainWindow));
                      });
}

} // namespace

void RegisterParameterWindows(shell::WindowRegistry &registry)
{
    RegisterScale(registry, ScaleGeneration::Old, QStringLiteral("mnuParamPay_0"));
    RegisterScale(registry, ScaleGeneration::Unified, QStringLiteral("mnuParamPay_1"));
    RegisterScale(registry, ScaleGeneration::UnifiedTwo, QStringLiteral("mnuParamPay_4"));
    registry.Register(QStringLiteral("frmFamilyBonus"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) {
                          return HoldEntry(r.mainWindow, QStringLiteral("mnuParamPay_2"),
                                           new frmFamilyBonus(r.context, r.messages, r.mainWindow));
                      });
}

} // namespace parameters
