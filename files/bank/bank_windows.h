#pragma once

namespace shell {
class WindowRegistry;
}

namespace bank {

// Adds the bank tool "frmTeachersTools_Bank" (modal) that the main window's tools menu opens.
void RegisterBankWindows(shell::WindowRegistry &registry);

} // namespace bank
