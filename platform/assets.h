#pragma once
// Read-only game data under assets/. Read through SDL's file streams, so on Android the files
// come out of the application package; on desktop from assets/ beside the program, or from
// the source tree during development.

#include <cstdint>
#include <optional>
#include <string>

struct SDL_RWops;

namespace platform::assets {

// The bytes of assets/<relativePath>, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& relativePath);

// A stream over assets/<relativePath> for reading parts of it on demand, or nullptr when it
// cannot be opened. The caller closes it (SDL_RWclose).
SDL_RWops* OpenStream(const std::string& relativePath);

// The size of the file in bytes, or nothing when it cannot be opened.
std::optional<int64_t> Size(const std::string& relativePath);
// Up to `length` bytes from `offset` on (fewer at the end of the file), or nothing when the file
// cannot be opened or read there. For cheap checks of a file's header and end.
std::optional<std::string> ReadPart(const std::string& relativePath, int64_t offset, size_t length);

// Points asset reads at another folder (tests); empty restores the default. The environment
// variable FENZO_ASSETS, when set, names a folder that holds every game file and is used instead
// of all the others (runs of the program over a changed copy of the files).
void SetRoot(std::string root);
const std::string& Root();

// Another folder searched before the root: assets the build generates (fonts copied from the
// system, for one). The build's generated folder is searched from the start.
void AddRoot(std::string root);

}  // namespace platform::assets
