#pragma once

#include "maintenance/volume_list.h"

namespace shell {
class WindowRegistry;
}

namespace maintenance {

// Adds the maintenance windows the main window opens by name: "frmBackup" (modal), given its
// job from the working context, as the exit path asks for it.
void RegisterMaintenanceWindows(shell::WindowRegistry &registry);

// The backup window over the volumes given (tests give their own).
void RegisterBackupWindow(shell::WindowRegistry &registry, VolumeSource volumes);

} // namespace maintenance
