#pragma once
// The persistent key-value store: 32-bit signed integers and strings under string keys, kept in
// an SQLite file in the per-user data folder.
//
// - A key holds one value; reading it as the other kind answers the default.
// - Every write is durable when the call returns: a crash, a kill or a power cut afterwards never
//   loses it, and never leaves half a value. SetAll writes several values as one: all or none.
// - Opening never fails. Only a damaged file (not a database, corrupt, truncated, empty, a
//   folder in its place, a database of something else, a write-ahead log beside it whose header
//   is garbled) is renamed, with its log, to "<file>.damaged-<UTC time>" and kept; the store
//   then starts with what can still be read from it. Any other trouble (an I/O error, a full disk,
//   a lock held by another process, no memory, a read-only file or folder) leaves the file exactly
//   as it is and the values live in memory for this run. Each case is logged in one line.
// - A write that cannot reach the file moves the store into memory for the rest of the run
//   (logged once); the values written so far still read back. A read that fails is logged and
//   answers the default. Nothing throws.
// Used from one thread at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class KeyValueStore;
KeyValueStore& PreferencesStore();

class KeyValueStore {
 public:
  struct Impl;  // opaque: the SQLite side stays inside the platform layer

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
  // Each answers whether the write reached the file.
  bool SetInt(std::string_view key, int32_t value);
  bool SetString(std::string_view key, std::string_view value);
  // Removes every key.
  bool DeleteAll();

  struct Entry {
    std::string_view key;
    std::variant<int32_t, std::string_view> value;
  };
  // Writes every entry in one transaction: after a crash either all of them are there or none.
  bool SetAll(const std::vector<Entry>& entries);
  // Removes every key and writes `entries`, all in one transaction.
  bool DeleteAllThenSetAll(const std::vector<Entry>& entries);

  // Writes made while a group is open share one transaction, synced once when the last open
  // group closes: the values a fresh launch saves from several screens in one frame then wait
  // for the disk once, not once each (on a phone's flash each wait is long). Until the group
  // closes they read back but are not yet durable, and a crash keeps all of them or none. Each
  // write answers whether it reached the file's open transaction; when the closing commit
  // fails the store goes on in memory with every value, as after any failed write. The store
  // must outlive the group.
  class WriteGroup {
   public:
    explicit WriteGroup(KeyValueStore& store);
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

   private:
    Impl* impl_;
  };

  // Whether the last write (of any kind above) reached the file; false in memory.
  bool LastWriteReachedFile() const;
  // True when the values were meant for a file but live in memory for this run (the file could
  // not be opened or written): what is saved now is forgotten when the run ends.
  bool WillForgetThisRun() const;

  // Fills in the keys this store lacks from the newest kept damaged copy of its file, reading
  // what can still be read; that copy is then renamed "<file>.recovered-<time>" so it is read
  // only once. Answers how many values were taken.
  int RecoverFromKeptCopy();

  // The file the values live in; empty while they live in memory.
  const std::filesystem::path& File() const;
  bool IsInMemory() const { return File().empty(); }

 private:
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  friend KeyValueStore& PreferencesStore();
  std::unique_ptr<Impl> impl_;
};

// The file the game keeps its preferences in: "preferences.db" in the per-user data folder
// (created when missing). Empty when the platform has no such folder.
std::filesystem::path DefaultPreferencesFile();

// The store of the game's preferences, opened on first use from DefaultPreferencesFile(), or
// in memory when there is none.
KeyValueStore& PreferencesStore();

// Starts opening the store of the game's preferences on another thread, so that checking or
// creating its file overlaps other start-up work; the next PreferencesStore() takes it, waiting
// for it if need be. Where opening has anything to report (a damaged or unreadable file, kept
// copies to take back) the other thread leaves the file as it is and PreferencesStore() opens it
// as it always does, so that every line is logged on the thread that uses the store, as before.
// Nothing when the store is open already or set to live in memory.
void OpenPreferencesStoreAhead();

// For tests: close the process-wide store; the next PreferencesStore() opens `file` instead of
// the default one (the default again when `file` is empty).
void UsePreferencesFileForTests(const std::filesystem::path& file);
// Closes the process-wide store; the next PreferencesStore() starts empty in memory (tests,
// and runs that must not touch the player's stored data).
void UseInMemoryPreferences();

}  // namespace platform
