#pragma once

namespace shell {
class WindowRegistry;
}

namespace payinputs {

// "frmTeachersLoans" (F4) and "frmTeachersHours" (F5).
void RegisterHoursAndLoansWindows(shell::WindowRegistry &registry);

} // namespace payinputs
