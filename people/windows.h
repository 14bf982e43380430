#pragma once

namespace shell {
class WindowRegistry;
}

namespace people {

// The employees' windows, by the names the main window opens them with: "frmTeachers",
// "frmTeachersPersonalNotes" and "frmSelectTeachers".
void RegisterPeopleWindows(shell::WindowRegistry &registry);

} // namespace people
