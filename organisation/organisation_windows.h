#pragma once

namespace shell {
class WindowRegistry;
}

namespace organisation {

// Adds the organisation's record windows to the main window's registry: "frmTypes",
// "frmCompanies", "frmSchools", "frmStations", "frmLabels" (which no menu entry opens),
// "frmPayTerms" and "frmUsers".
void RegisterOrganisationWindows(shell::WindowRegistry &registry);

} // namespace organisation
