#pragma once

#include "app/command_line.h"

namespace Fenzo {

// Plays the match scene on the virtual clock with the computer opponent alone at the table,
// printing the log as it goes. Returns the process exit code.
int RunHeadlessDemo(const CommandLine& options);

}  // namespace Fenzo
