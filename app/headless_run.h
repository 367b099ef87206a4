#pragma once
// Headless runs on the virtual clock: the demo (the computer opponent alone at the table), the
// autoplay matches, and screenshots at a virtual time. They never touch the player's stored
// profile or statistics.

#include "app/command_line.h"

namespace Fenzo {

// Returns the process exit code.
int RunHeadless(const CommandLine& options);

}  // namespace Fenzo
