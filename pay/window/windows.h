#pragma once

namespace shell {
class WindowRegistry;
}

namespace paywindow {

// The pay window, by the name the main window opens it with: "frmTeachersPay".
void RegisterPayWindows(shell::WindowRegistry &registry);

} // namespace paywindow
