#pragma once
// Read-only game data under assets/. Read through SDL's file streams, so on Android the files
// come out of the application package; on desktop from assets/ beside the program, or from
// the source tree during development.

#include <optional>
#include <string>

namespace platform::assets {

// The bytes of assets/<relativePath>, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& relativePath);

// Points asset reads at another folder (tests); empty restores the default.
void SetRoot(std::string root);
std::string Root();

// Another folder searched before the root: assets the build generates (fonts copied from the
// system, for one). The build's generated folder is searched from the start.
void AddRoot(std::string root);

}  // namespace platform::assets
