/*
 * Registers the backup window by name as a modal window. Its factory builds a new frmBackup for
 * each request and gives it its job from the request's working context.
 */
#include "maintenance/maintenance_windows.h"

#include "maintenance/backup_window.h"
#include "shell/context/working_context.h"
#include "shell/window_registry.h"

namespace maintenance {

void RegisterMaintenanceWindows(shell::WindowRegistry &registry)
{
    RegisterBackupWindow(registry, files::MountedVolumes);
}

void RegisterBackupWindow(shell::WindowRegistry &registry, VolumeSource volumes)
{
    registry.Register(QStringLiteral("frmBackup"), shell::WindowMode::Modal,
                      [volumes](const shell::WindowRequest &request) -> QWidget * {
                          auto *window = new frmBackup(request.messages, volumes);
                          // The job takes the context's title and database folder, the main
                          // database's fixed name, the default title as the database parameter,
                          // empty user-file and second-database fields, and the non-English texts.
                          window->pStartBackup(request.context.AppTitle, request.context.DbFolder,
                                               QString::fromLatin1(shell::kMainDatabaseName),
                                               QString::fromLatin1(shell::kDefaultAppTitle), {}, {},
                                               {}, {}, false);
                          return window;
                      });
}

} // namespace maintenance
