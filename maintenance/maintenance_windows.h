#pragma once

#include "maintenance/volume_list.h"

namespace shell {
class WindowRegistry;
}

namespace maintenance {

// Adds the maintenance windows the main window opens by name: "frmBackup" (modal), given its
// job from the working context, as the exit path asks for it.
void RegisterMaintenanceWindows(shell::WindowRegistry &registry,
                                VolumeSource volumes = files::MountedVolumes);

} // namespace maintenance
