#pragma once

#include <QString>

namespace shell {
class WindowRegistry;
}

namespace maintenance {

// Adds the system windows of the main window: "frmSystem" and "frmSystemReports" as child
// windows that hold their menu entry disabled while open, "frmSystemCheck" modal. The side
// databases come from the installation's program folder.
void RegisterSystemWindows(shell::WindowRegistry &registry);

// The same with the side databases of `programFolder` (tests give their own).
void RegisterSystemWindowsFrom(shell::WindowRegistry &registry, const QString &programFolder);

} // namespace maintenance
