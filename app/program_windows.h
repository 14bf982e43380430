#pragma once

#include "shell/window_registry.h"

namespace app {

// Every window of the program: the shell's and those of each subsystem above it.
shell::WindowRegistry AllProgramWindows();

} // namespace app
