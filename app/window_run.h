#pragma once
// The game in a window, on the wall clock: the normal way to play.

#include "app/command_line.h"

namespace Fenzo {

// Returns the process exit code.
int RunWindow(const CommandLine& options);

}  // namespace Fenzo
