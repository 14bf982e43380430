/*
 * Registers the employees' contracts window as a child window. Its factory gets the employee list
 * from the main window and builds the contracts window over that list's current employee.
 */
#include "contracts/employees/windows.h"

#include "contracts/employees/frm_teachers_relations.h"
#include "people/current_employee.h"
#include "shell/window_registry.h"

namespace contracts {

void RegisterEmployeeContractWindows(shell::WindowRegistry &registry)
{
    // The contracts follow the employees window's list: nothing opens without it.
    registry.Register(
        QStringLiteral("frmTeachersRelations"), shell::WindowMode::Child,
        [](const shell::WindowRequest &r) -> QWidget * {
            people::CurrentEmployee *employee = people::OpenEmployeeList(r.mainWindow);
            // With no list, or a list with no employee, the factory returns null and no window
            // opens.
            if (!employee || !employee->HasEmployee())
                return nullptr;
            return new frmTeachersRelations(r.context, r.messages, r.mainWindow, *employee);
        });
}

} // namespace contracts
