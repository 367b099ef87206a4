#pragma once
// On the X11 desktop, most of the window system's start is reading the keyboard's compose table
// (half a megabyte of text, for typing accents with dead keys). X11 can keep that table parsed
// in a cache folder and map it back on later starts; it does so only for a user other than
// root, and only in a folder that user alone can write. This points it at one in the game's
// preference folder, unless the user chose a folder of their own.

#include <filesystem>

namespace platform::video {

// Sets XCOMPOSECACHE to "<preferenceFolder>/compose-cache" (made when missing, writable by its
// owner alone). Nothing elsewhere than the X11 desktop, without a folder, or when the variable
// is set already. Call it before any thread starts: it changes the environment.
void KeepComposeTableCache(const std::filesystem::path& preferenceFolder);

}  // namespace platform::video
