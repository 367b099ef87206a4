#include "platform/kv_store.h"

#include <SDL.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/damaged_file.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace platform {
namespace {

// Marks a database as ours, so a database of anything else in our place counts as damaged.
constexpr int32_t kApplicationId = 0x467A6E6F;  // "Fzno"
constexpr const char* kTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Puts a statement back to unbound and ready when a call is done with it.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty string must stay an empty string.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ErrorText(sqlite3* db, int code) {
  if (db) return sqlite3_errmsg(db);
  return sqlite3_errstr(code);
}

enum class Verdict { Ok, Damaged, Unavailable };

// Errors that say the file itself cannot serve as a store, as opposed to a passing condition
// (locked by another process, out of memory or disk space) that must not cost the player data.
Verdict VerdictFor(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
      return Verdict::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Verdict::Unavailable;
    default:
      return Verdict::Damaged;
  }
}

// Runs a query that yields one value. Answers the error code; `out` gets the first column.
int QueryOne(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  out.clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's reports may span lines; a log line must not.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  constexpr size_t kMaxLength = 200;
  if (text.size() > kMaxLength) text.resize(kMaxLength);
  return text;
}

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SyncFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Checked before SQLite sees the file: SQLite takes a file shorter than one page for an empty
// database and deletes the write-ahead log beside it, which may hold the only copy of the values.
std::string HeaderProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot read its size: " + ec.message();
  if (size == 0) return "the file is empty";
  unsigned char header[100] = {};
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("cannot read it: ") + std::strerror(errno);
  ssize_t count = ::read(fd, header, sizeof header);
  ::close(fd);
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (count < static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return "it is not a database";
  }
  // The page size, big-endian at offset 16; 1 stands for 65536.
  const uint32_t stored = (uint32_t{header[16]} << 8) | header[17];
  const uint32_t pageSize = stored == 1 ? 65536 : stored;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "it is not a database";
  if (size < pageSize) return "the file is truncated";
  return "";
}

}  // namespace

struct KeyValueStore::Impl {
  Db db;
  Statement has;
  Statement get;
  Statement set;
  Statement deleteAll;
  std::filesystem::path file;

  // Answers the error code; on failure the message is in `error`.
  int Prepare(std::string& error) {
    struct Entry {
      Statement& statement;
      const char* sql;
    };
    const Entry entries[] = {
        {has, "SELECT 1 FROM kv WHERE key = ?1"},
        {get, "SELECT value FROM kv WHERE key = ?1"},
        {set, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
        {deleteAll, "DELETE FROM kv"},
    };
    for (const Entry& entry : entries) {
      sqlite3_stmt* raw = nullptr;
      int rc =
          sqlite3_prepare_v3(db.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      entry.statement.reset(raw);
      if (rc != SQLITE_OK) {
        error = ErrorText(db.get(), rc);
        return rc;
      }
    }
    return SQLITE_OK;
  }

  // Runs a write statement to its end; false (and a log line) when it fails.
  bool Write(sqlite3_stmt* statement, std::string_view what) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    log::Format("Preferences store could not save {0}: {1}", what, ErrorText(db.get(), rc));
    return false;
  }

  // Steps a lookup of `key`; true when a row was found.
  bool Find(sqlite3_stmt* statement, std::string_view key) const {
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
      log::Format("Preferences store could not read \"{0}\": {1}", key, ErrorText(db.get(), rc));
    }
    return false;
  }
};

namespace {

struct Attempt {
  std::unique_ptr<KeyValueStore::Impl> impl;
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

Attempt Failed(Verdict verdict, std::string reason) {
  return Attempt{nullptr, verdict, std::move(reason)};
}

Attempt Failed(sqlite3* db, int code) {
  return Failed(VerdictFor(code), ErrorText(db, code));
}

// Opens an existing store file and checks it serves as one, reading before anything is written
// so that a damaged file is kept exactly as it was found.
Attempt OpenExisting(const std::filesystem::path& file) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status))
    return Failed(Verdict::Damaged, "a folder is in its place");
  if (!std::filesystem::is_regular_file(status)) {
    return Failed(Verdict::Damaged, "it is not a regular file");
  }
  if (std::string problem = HeaderProblem(file); !problem.empty()) {
    return Failed(Verdict::Damaged, problem);
  }

  auto impl = std::make_unique<KeyValueStore::Impl>();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  impl->db.reset(raw);
  if (rc != SQLITE_OK) return Failed(raw, rc);
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string value;
  if ((rc = QueryOne(db, "PRAGMA application_id", value)) != SQLITE_OK) return Failed(db, rc);
  if (value != std::to_string(kApplicationId)) {
    return Failed(Verdict::Damaged, "it is not a preferences database");
  }
  if ((rc = QueryOne(db, "PRAGMA quick_check", value)) != SQLITE_OK) return Failed(db, rc);
  if (value != "ok") return Failed(Verdict::Damaged, "integrity check failed: " + OneLine(value));
  if ((rc = QueryOne(db, "SELECT count(*) || ':' || max(sql) FROM sqlite_master", value)) !=
      SQLITE_OK) {
    return Failed(db, rc);
  }
  if (value != std::string("1:") + kTableSql) {
    return Failed(Verdict::Damaged, "its tables are not the preferences table");
  }

  // Write-ahead log with a sync on every commit: a write is on disk when its call returns,
  // and a crash at any moment leaves either the old or the new value. Should the log not be
  // available here, the rollback journal with full syncs keeps the same promise, only slower.
  QueryOne(db, "PRAGMA journal_mode = WAL", value);
  if ((rc = QueryOne(db, "PRAGMA synchronous = FULL", value)) != SQLITE_OK) return Failed(db, rc);

  std::string error;
  if ((rc = impl->Prepare(error)) != SQLITE_OK) return Failed(VerdictFor(rc), error);
  impl->file = file;
  return Attempt{std::move(impl), Verdict::Ok, {}};
}

// Builds a new, empty store beside `file` and renames it into place, so that `file` never exists
// half made, even when the process dies while creating it. Answers an error text, or "".
std::string CreateFresh(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();

  // What an earlier, interrupted creation left holds nothing anyone wrote.
  const std::filesystem::path building = WithSuffix(file, ".creating");
  std::filesystem::remove(building, ec);
  std::filesystem::remove(WithSuffix(building, "-journal"), ec);

  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(building.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return ErrorText(raw, rc);
  const std::string script = "PRAGMA synchronous = FULL; BEGIN; PRAGMA application_id = " +
                             std::to_string(kApplicationId) + "; " + kTableSql + "; COMMIT;";
  rc = sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr);
  std::string error = rc == SQLITE_OK ? "" : ErrorText(raw, rc);
  db.reset();
  if (!error.empty()) return error;
  if (!SyncFile(building)) return "cannot sync " + building.string();
  std::filesystem::rename(building, file, ec);
  if (ec) return "cannot rename " + building.string() + ": " + ec.message();
  SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
  return "";
}

std::unique_ptr<KeyValueStore::Impl> OpenMemoryImpl() {
  auto impl = std::make_unique<KeyValueStore::Impl>();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  impl->db.reset(raw);
  std::string error;
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kTableSql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = impl->Prepare(error);
  if (rc != SQLITE_OK) {
    // Not even memory: the store answers defaults and forgets writes.
    log::Format("Preferences store cannot start in memory: {0}", ErrorText(raw, rc));
    return std::make_unique<KeyValueStore::Impl>();
  }
  return impl;
}

std::unique_ptr<KeyValueStore::Impl> InMemoryInstead(const std::filesystem::path& file,
                                                     std::string_view reason) {
  log::Format(
      "Preferences store {0} cannot be opened ({1}); preferences are kept in memory for "
      "this run",
      file.string(), reason);
  return OpenMemoryImpl();
}

std::unique_ptr<KeyValueStore::Impl> OpenFileImpl(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    // Journals without their database would be replayed into the new one: keep them apart.
    if (AnySiblingExists(file)) {
      MoveAsideResult moved = MoveDamagedFileAside(file, std::chrono::system_clock::now());
      if (!moved.moved) return InMemoryInstead(file, moved.error);
      log::Format(
          "Preferences store {0} was missing but its journal files remained; kept them "
          "beside {1}",
          file.string(), moved.keptAs.string());
    }
    if (std::string error = CreateFresh(file); !error.empty()) return InMemoryInstead(file, error);
  }

  Attempt attempt = OpenExisting(file);
  if (attempt.verdict == Verdict::Ok) return std::move(attempt.impl);
  if (attempt.verdict == Verdict::Unavailable) return InMemoryInstead(file, attempt.reason);

  attempt.impl.reset();  // let go of the damaged file before moving it
  MoveAsideResult moved = MoveDamagedFileAside(file, std::chrono::system_clock::now());
  if (!moved.moved) return InMemoryInstead(file, attempt.reason + "; " + moved.error);
  log::Format("Preferences store {0} is damaged ({1}); kept it as {2} and started with defaults",
              file.string(), attempt.reason, moved.keptAs.string());
  if (std::string error = CreateFresh(file); !error.empty()) return InMemoryInstead(file, error);
  attempt = OpenExisting(file);
  if (attempt.verdict != Verdict::Ok) return InMemoryInstead(file, attempt.reason);
  return std::move(attempt.impl);
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;
KeyValueStore::~KeyValueStore() = default;

KeyValueStore KeyValueStore::Open(const std::filesystem::path& file) {
  return KeyValueStore(OpenFileImpl(file));
}

KeyValueStore KeyValueStore::OpenInMemory() {
  return KeyValueStore(OpenMemoryImpl());
}

const std::filesystem::path& KeyValueStore::File() const {
  return impl_->file;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (!impl_->db) return false;
  StatementUse use(impl_->has.get());
  return impl_->Find(impl_->has.get(), key);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (!impl_->db) return defaultValue;
  sqlite3_stmt* statement = impl_->get.get();
  StatementUse use(statement);
  if (!impl_->Find(statement, key) || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
    return defaultValue;
  }
  sqlite3_int64 value = sqlite3_column_int64(statement, 0);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!impl_->db) return std::string(defaultValue);
  sqlite3_stmt* statement = impl_->get.get();
  StatementUse use(statement);
  if (!impl_->Find(statement, key) || sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(statement, 0);
  int size = sqlite3_column_bytes(statement, 0);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  if (!impl_->db) return;
  sqlite3_stmt* statement = impl_->set.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  sqlite3_bind_int(statement, 2, value);
  impl_->Write(statement, "\"" + std::string(key) + "\"");
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_->db) return;
  sqlite3_stmt* statement = impl_->set.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  if (int rc = BindText(statement, 2, value); rc != SQLITE_OK) {
    log::Format("Preferences store could not save \"{0}\": {1}", key, sqlite3_errstr(rc));
    return;
  }
  impl_->Write(statement, "\"" + std::string(key) + "\"");
}

void KeyValueStore::DeleteAll() {
  if (!impl_->db) return;
  StatementUse use(impl_->deleteAll.get());
  impl_->Write(impl_->deleteAll.get(), "the erase of every key");
}

std::filesystem::path DefaultPreferencesFile() {
  std::filesystem::path folder = PreferenceFolder();
  return folder.empty() ? folder : folder / "preferences.db";
}

namespace {

struct SharedStore {
  std::optional<KeyValueStore> store;
  std::filesystem::path file;  // empty: the default file
  bool inMemory = false;
};

SharedStore& Shared() {
  static SharedStore shared;
  return shared;
}

}  // namespace

KeyValueStore& PreferencesStore() {
  SharedStore& shared = Shared();
  if (!shared.store) {
    if (shared.inMemory) {
      shared.store.emplace(KeyValueStore::OpenInMemory());
    } else if (std::filesystem::path file =
                   shared.file.empty() ? DefaultPreferencesFile() : shared.file;
               !file.empty()) {
      shared.store.emplace(KeyValueStore::Open(file));
    } else {
      log::Format(
          "Preferences store has no per-user data folder ({0}); preferences are kept in "
          "memory for this run",
          SDL_GetError());
      shared.store.emplace(KeyValueStore::OpenInMemory());
    }
  }
  return *shared.store;
}

void UsePreferencesFileForTests(const std::filesystem::path& file) {
  SharedStore& shared = Shared();
  shared.store.reset();
  shared.file = file;
  shared.inMemory = false;
}

void UseInMemoryPreferences() {
  SharedStore& shared = Shared();
  shared.store.reset();
  shared.file.clear();
  shared.inMemory = true;
}

}  // namespace platform
