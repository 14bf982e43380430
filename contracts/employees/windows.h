#pragma once

namespace shell {
class WindowRegistry;
}

namespace contracts {

// The employees' contracts window, by the name the main window opens it with:
// "frmTeachersRelations".
void RegisterEmployeeContractWindows(shell::WindowRegistry &registry);

} // namespace contracts
