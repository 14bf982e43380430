#pragma once

namespace shell {
class WindowRegistry;
}

namespace reports {

// The report window, by the name the main window opens it with: "frmTeachersReports0".
void RegisterReportWindows(shell::WindowRegistry &registry);

} // namespace reports
