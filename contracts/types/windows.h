#pragma once

namespace shell {
class WindowRegistry;
}

namespace contracts {

// Adds the windows of the contract types to the main window's registry: "frmRelations".
void RegisterContractTypeWindows(shell::WindowRegistry &registry);

} // namespace contracts
