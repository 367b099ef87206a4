#pragma once
// What the whole-program benchmarks share about how the game is started: on which surface, and
// as a player who has been here before.

#include <string>
#include <vector>

#include "bench/child_process.h"

namespace bench {

// `args` offscreen, unless FENZO_BENCH_WINDOW=1 asks for real windows on $DISPLAY (Xvfb, say).
std::vector<std::string> OnBenchSurface(std::vector<std::string> args);

// A player who has been here before: a profile stored the way the home screen stores it, then
// one run of the game with `firstStartArgs` (which keeps the rasters it made). True when the
// game took the profile as its own rather than erasing it, so that the home screen opens with
// no dialog over it.
bool MakeReturningPlayer(const ScratchHome& home, std::vector<std::string> firstStartArgs);

}  // namespace bench
