#pragma once

namespace shell {
class WindowRegistry;
}

namespace tax {

// Adds the tax-office tool "frmTeachersTools_2" (modal); the menu entry's caller value tells the
// [Ε7] file (0) from the income certificates (1).
void RegisterTaxWindows(shell::WindowRegistry &registry);

} // namespace tax
