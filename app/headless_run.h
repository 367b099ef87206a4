#pragma once
// Headless runs on the virtual clock: the demo (the computer opponent alone at the table), the
// autoplay matches, and screenshots at a virtual time. They never touch the player's stored
// profile or statistics.

#include <optional>

#include "app/command_line.h"

namespace Fenzo {

// Returns the process exit code. Runs that draw nothing skip the frames that would change
// nothing (the clock jumps to the next thing due; the log stays the same, line for line);
// `skipIdleFrames` overrides that choice.
int RunHeadless(const CommandLine& options, std::optional<bool> skipIdleFrames = std::nullopt);

}  // namespace Fenzo
