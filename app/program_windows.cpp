/*
 * Builds the program's window registry from one registration function per subsystem, handed in a
 * single list to shell::ProgramWindows.
 */
#include "app/program_windows.h"

#include "app/report_runs.h"
#include "contracts/employees/windows.h"
#include "contracts/types/windows.h"
#include "files/bank/bank_windows.h"
#include "files/insurance/frm_teachers_tools_3.h"
#include "files/insurance/insurance_windows.h"
#include "files/tax/tax_windows.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/system_windows.h"
#include "organisation/organisation_windows.h"
#include "parameters/parameters_windows.h"
#include "pay/inputs/hours_loans_windows.h"
#include "pay/window/windows.h"
#include "people/windows.h"

namespace app {

// The report window comes from this program's own RegisterReportRuns, so every report provider is
// wired there rather than in the reports subsystem.
shell::WindowRegistry AllProgramWindows()
{
    // One registration function per subsystem above the shell.
    return shell::ProgramWindows({
        contracts::RegisterContractTypeWindows,
        parameters::RegisterParameterWindows,
        maintenance::RegisterMaintenanceWindows,
        maintenance::RegisterSystemWindows,
        people::RegisterPeopleWindows,
        contracts::RegisterEmployeeContractWindows,
        paywindow::RegisterPayWindows,
        app::RegisterReportRuns,
        organisation::RegisterOrganisationWindows,
        payinputs::RegisterHoursAndLoansWindows,
        insurance::RegisterInsuranceWindows,
        tax::RegisterTaxWindows,
        insurance::RegisterRetroContributionsWindow,
        bank::RegisterBankWindows,
    });
}

} // namespace app
