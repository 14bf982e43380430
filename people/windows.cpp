#include "people/windows.h"

#include "people/frm_teachers.h"
#include "shell/window_registry.h"

namespace people {

void RegisterPeopleWindows(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachers"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &r) {
                          return new frmTeachers(r.context, r.messages, r.mainWindow);
                      });
}

} // namespace people
