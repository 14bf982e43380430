/*
 * Registers the employees' child windows with the shell's window registry, each under its name
 * with a factory that builds the window from the request's context, messages and main window. A
 * factory that returns null opens no window.
 */
#include "people/windows.h"

#include "people/current_employee.h"
#include "people/frm_select_teachers.h"
#include "people/frm_teachers.h"
#include "people/frm_teachers_personal_notes.h"
#include "shell/window_registry.h"

namespace people {

void RegisterPeopleWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachers"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) {
                          return new frmTeachers(r.context, r.messages, r.mainWindow);
                      });
    // The notes follow the employees window's list: nothing opens without it.
    registry.Register(QStringLiteral("frmTeachersPersonalNotes"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) -> QWidget * {
                          // The notes window takes the current employee by reference, so it is
                          // built only once the list yields one; a null list or an empty one opens
                          // nothing.
                          CurrentEmployee *employee = OpenEmployeeList(r.mainWindow);
                          if (!employee || !employee->HasEmployee())
                              return nullptr;
                          return new frmTeachersPersonalNotes(r.context, r.messages, r.mainWindow,
                                                              *employee);
                      });
    // No window when the company has no active contract (the window has said so).
    registry.Register(QStringLiteral("frmSelectTeachers"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) -> QWidget * {
                          auto *window = new frmSelectTeachers(r.context, r.messages, r.mainWindow);
                          if (window->Loaded())
                              return window;
                          // A window that did not load is deleted here: returning null means the
                          // registry never receives it, and nothing else would own it.
                          delete window;
                          return nullptr;
                      });
}

} // namespace people
