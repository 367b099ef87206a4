#pragma once
// Keeping a damaged data file out of the way without losing it: the file (and the journal files
// SQLite keeps beside it) is renamed, never deleted, so its content can still be recovered.

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The journal files SQLite may keep next to a database; they belong to the database and move
// with it.
inline constexpr std::array<std::string_view, 3> kSqliteSiblingSuffixes = {"-wal", "-shm",
                                                                           "-journal"};

// "<file>.damaged-<UTC time as 20240131T235959Z>", with "-2", "-3", ... appended while that
// name, or that name with one of the sibling suffixes, is already taken.
std::filesystem::path DamagedFileName(const std::filesystem::path& file,
                                      std::chrono::system_clock::time_point now);

struct MoveAsideResult {
  bool moved = false;
  std::filesystem::path keptAs;  // the new name of the file when moved
  std::string error;             // why not, when not moved
};

// Renames `file` (a file, a folder or a link alike) and every sibling that exists to
// DamagedFileName(file, now), siblings keeping their suffix. When `file` itself is absent, only
// the siblings move. `moved` is false when anything that exists could not be moved.
MoveAsideResult MoveDamagedFileAside(const std::filesystem::path& file,
                                     std::chrono::system_clock::time_point now);

// The newest copy of `file` kept aside by MoveDamagedFileAside (by the time in its name); empty
// when there is none.
std::filesystem::path NewestKeptCopy(const std::filesystem::path& file);

// The name a kept copy takes once what it held was read back: ".damaged-" in its name becomes
// ".recovered-", so that it is read only once.
std::filesystem::path RecoveredName(const std::filesystem::path& keptCopy);

// Renames `from` and each of its siblings that exists to `to` (siblings keeping their suffix);
// the main file first. Answers an error text, or "".
std::string RenameWithSiblings(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether `file` or one of its siblings exists (a dangling link counts).
bool AnyOfFileOrSiblingsExists(const std::filesystem::path& file);
bool AnySiblingExists(const std::filesystem::path& file);

// `file` with `suffix` appended to its last component.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace platform
