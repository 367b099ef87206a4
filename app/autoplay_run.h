#pragma once
// Headless autoplay: whole matches against the computer, through the result screen and the
// play-again control, as a person plays them; pauses at random moments when asked; a line per
// match and a summary with the statistics as stored at the end.

#include "app/command_line.h"
#include "app/game_session.h"

namespace Fenzo {

// Returns the process exit code: 1 when a match did not end (or a screenshot was not taken).
int RunAutoplay(GameSession& session, const CommandLine& options);

}  // namespace Fenzo
