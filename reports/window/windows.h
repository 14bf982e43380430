#pragma once

namespace shell {
class WindowRegistry;
}

namespace reports {

class ReportProviders;

// The report window, by the name the main window opens it with: "frmTeachersReports0".
// Its reports are not offered until their providers are registered.
void RegisterReportWindows(shell::WindowRegistry &registry);
// The report window whose runs go to `providers`; replaces the registration above.
void RegisterReportWindows(shell::WindowRegistry &registry, const ReportProviders &providers);
// The file tools' print-choice dialogs "frmRptIKA", "frmRptBank" and "frmRptFMY", modal, running
// their reports through `providers`; the report window's registration includes them.
void RegisterPrintChoiceDialogs(shell::WindowRegistry &registry, const ReportProviders &providers);

} // namespace reports
