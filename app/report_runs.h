#pragma once

namespace shell {
class WindowRegistry;
}

namespace app {

// The report window with every report run and file export the program has.
void RegisterReportRuns(shell::WindowRegistry &registry);

} // namespace app
