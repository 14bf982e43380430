#pragma once

namespace shell {
class WindowRegistry;
}

namespace insurance {

// Adds the declaration tool "frmTeachersTools" (modal) that the main window's tools menu opens.
void RegisterInsuranceWindows(shell::WindowRegistry &registry);

} // namespace insurance
