#pragma once
// The persistent key-value store: 32-bit signed integers and strings under string keys, kept in
// an SQLite file in the per-user data folder.
//
// - A key holds one value; reading it as the other kind answers the default.
// - Every write is durable when the call returns: a crash, a kill or a power cut afterwards never
//   loses it, and never leaves half a value.
// - Opening never fails. A damaged file (not a database, corrupt, truncated, empty, a folder in
//   its place, a database of something else) is renamed to "<file>.damaged-<UTC time>" and kept,
//   and the store starts empty; when no file can be used at all, the values live in memory for
//   this run. Each case is logged in one line.
// - A write or read that fails is logged; reads then answer the default. Nothing throws.
// Used from one thread at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class KeyValueStore {
 public:
  // Opens the store kept in `file`, creating the file and its folder when missing.
  static KeyValueStore Open(const std::filesystem::path& file);
  // A store that forgets everything when it is closed.
  static KeyValueStore OpenInMemory();

  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) noexcept;
  ~KeyValueStore();

  bool HasKey(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  // Removes every key.
  void DeleteAll();

  // The file the values live in; empty while they live in memory.
  const std::filesystem::path& File() const;
  bool IsInMemory() const { return File().empty(); }

  struct Impl;  // opaque: the SQLite side stays inside the platform layer

 private:
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The file the game keeps its preferences in: "preferences.db" in the per-user data folder
// (created when missing). Empty when the platform has no such folder.
std::filesystem::path DefaultPreferencesFile();

// The store of the game's preferences, opened on first use from DefaultPreferencesFile(), or
// in memory when there is none.
KeyValueStore& PreferencesStore();

// For tests: close the process-wide store; the next PreferencesStore() opens `file` instead of
// the default one (the default again when `file` is empty).
void UsePreferencesFileForTests(const std::filesystem::path& file);
// Closes the process-wide store; the next PreferencesStore() starts empty in memory (tests,
// and runs that must not touch the player's stored data).
void UseInMemoryPreferences();

}  // namespace platform
