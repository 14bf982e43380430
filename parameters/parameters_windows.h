#pragma once

namespace shell {
class WindowRegistry;
}

namespace parameters {

// Adds the pay parameter windows that the main window's menu "Παράμετροι Μισθοδοσίας" opens:
// the three salary scales and the family allowance.
void RegisterParameterWindows(shell::WindowRegistry &registry);

} // namespace parameters
