#pragma once
// Where the game may write: SDL's preference folder for the game (on Android, inside the
// app's private storage). Nothing is written anywhere else.

#include <filesystem>

namespace platform {

// The folder, created if need be; empty (logged by SDL's error) when there is none.
std::filesystem::path PreferenceFolder();

}  // namespace platform
