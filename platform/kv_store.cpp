#include "platform/kv_store.h"

#include <SDL.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/damaged_file.h"
#include "platform/log.h"
#include "platform/run_ahead.h"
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

// Only SQLite's own word that the file is no database, or a corrupt one, counts as damage. Any
// other failure (an I/O error of any kind, a full disk, a lock, no memory, a read-only file)
// says nothing about the file and must not cost the player the data in it.
Verdict VerdictFor(int code) {
  switch (code & 0xff) {
    case SQLITE_OK:
      return Verdict::Ok;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Verdict::Damaged;
    default:
      return Verdict::Unavailable;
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

struct Finding {
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

// Checked before SQLite sees the file: SQLite takes a file shorter than one page for an empty
// database and deletes the write-ahead log beside it, which may hold the only copy of the values.
// A file that cannot be read at all is not thereby damaged.
Finding HeaderProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {Verdict::Unavailable, "cannot read its size: " + ec.message()};
  if (size == 0) return {Verdict::Damaged, "the file is empty"};
  unsigned char header[100] = {};
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {Verdict::Unavailable, std::string("cannot read it: ") + std::strerror(errno)};
  ssize_t count = ::read(fd, header, sizeof header);
  const int readError = errno;
  ::close(fd);
  if (count < 0) {
    return {Verdict::Unavailable, std::string("cannot read it: ") + std::strerror(readError)};
  }
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (count < static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return {Verdict::Damaged, "it is not a database"};
  }
  // The page size, big-endian at offset 16; 1 stands for 65536.
  const uint32_t stored = (uint32_t{header[16]} << 8) | header[17];
  const uint32_t pageSize = stored == 1 ? 65536 : stored;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
    return {Verdict::Damaged, "it is not a database"};
  }
  if (size < pageSize) return {Verdict::Damaged, "the file is truncated"};
  return {};
}

uint32_t BigEndian32(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

// The write-ahead log beside `file`, checked before SQLite sees it: SQLite passes over a log
// whose header is not a log's without a word and then writes over it, and the saves it held
// would go unseen. An empty log, or frames torn after a whole header (a write cut short), are
// ordinary and left to SQLite.
Finding LogHeaderProblem(const std::filesystem::path& file) {
  const std::filesystem::path log = WithSuffix(file, "-wal");
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(log, ec);
  if (!std::filesystem::exists(status)) return {};
  if (!std::filesystem::is_regular_file(status)) {
    return {Verdict::Damaged, "its log is not a regular file"};
  }
  const uintmax_t size = std::filesystem::file_size(log, ec);
  if (ec) return {Verdict::Unavailable, "cannot read the size of its log: " + ec.message()};
  if (size == 0) return {};
  unsigned char header[32] = {};
  int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {Verdict::Unavailable, std::string("cannot read its log: ") + std::strerror(errno)};
  }
  ssize_t count = ::read(fd, header, sizeof header);
  const int readError = errno;
  ::close(fd);
  if (count < 0) {
    return {Verdict::Unavailable, std::string("cannot read its log: ") + std::strerror(readError)};
  }
  if (count < static_cast<ssize_t>(sizeof header)) return {Verdict::Damaged, "its log is damaged"};
  // SQLite's log header: magic, format version, page size, checkpoint count, two salts, then a
  // checksum of the 24 bytes before it, summed in the byte order the magic names.
  const uint32_t magic = BigEndian32(header);
  const uint32_t pageSize = BigEndian32(header + 8);
  bool whole = (magic == 0x377f0682 || magic == 0x377f0683) && BigEndian32(header + 4) == 3007000 &&
               pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  if (whole) {
    const bool bigEndianWords = magic & 1;
    auto word = [&](int at) {
      const unsigned char* b = header + at;
      return bigEndianWords
                 ? BigEndian32(b)
                 : (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
    };
    uint32_t sum1 = 0, sum2 = 0;
    for (int at = 0; at < 24; at += 8) {
      sum1 += word(at) + sum2;
      sum2 += word(at + 4) + sum1;
    }
    whole = BigEndian32(header + 24) == sum1 && BigEndian32(header + 28) == sum2;
  }
  if (!whole) return {Verdict::Damaged, "its log is damaged"};
  return {};
}

// Opens `file` as one of our stores and sets the connection up: the lock is taken for the whole
// run, which lets the write-ahead log keep its index in this process's memory instead of a
// shared-memory file beside the database (a file that fails to grow on a full disk, and that
// no second process needs: a second copy of the game runs without the file).
int OpenConnection(const std::filesystem::path& file, Db& db) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  std::string value;
  return QueryOne(raw, "PRAGMA locking_mode = EXCLUSIVE", value);
}

}  // namespace

struct KeyValueStore::Impl {
  Db db;
  Statement has;
  Statement get;
  Statement set;
  Statement insertMissing;
  Statement deleteAll;
  std::filesystem::path file;       // empty while the values live in memory
  std::filesystem::path meantFile;  // the file they were meant for, when they live in memory
  bool lastWriteReachedFile = false;
  // Open write groups, and whether their transaction has begun on the file.
  int groupDepth = 0;
  bool groupBegun = false;
  // The begun group's writes, kept in case its commit fails and the values must live on in
  // memory.
  struct GroupedWrite {
    bool eraseFirst = false;
    std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> entries;
  };
  std::vector<GroupedWrite> grouped;

  ~Impl() {
    // A store closed inside a group keeps what the group wrote.
    if (groupBegun) sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  }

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
        {insertMissing, "INSERT OR IGNORE INTO kv(key, value) VALUES(?1, ?2)"},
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

  void Finalize() {
    has.reset();
    get.reset();
    set.reset();
    insertMissing.reset();
    deleteAll.reset();
  }

  // Runs one statement that takes a key and a value to its end.
  int Put(sqlite3_stmt* statement, const Entry& entry) {
    StatementUse use(statement);
    int rc = BindText(statement, 1, entry.key);
    if (rc != SQLITE_OK) return rc;
    if (const int32_t* number = std::get_if<int32_t>(&entry.value)) {
      rc = sqlite3_bind_int(statement, 2, *number);
    } else {
      rc = BindText(statement, 2, std::get<std::string_view>(entry.value));
    }
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // One transaction: the erase when asked, then every entry. Rolled back whole on any failure.
  // Inside a begun group it is a savepoint of the group's transaction instead.
  int Apply(bool eraseFirst, const std::vector<Entry>& entries, sqlite3_stmt* statement) {
    sqlite3* raw = db.get();
    const bool inGroup = groupBegun;
    int rc = sqlite3_exec(raw, inGroup ? "SAVEPOINT one_write" : "BEGIN IMMEDIATE", nullptr,
                          nullptr, nullptr);
    if (rc == SQLITE_OK && eraseFirst) {
      StatementUse use(deleteAll.get());
      rc = sqlite3_step(deleteAll.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) rc = Put(statement, entries[i]);
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(raw, inGroup ? "RELEASE one_write" : "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(raw)) {
      if (inGroup) {
        sqlite3_exec(raw, "ROLLBACK TO one_write; RELEASE one_write", nullptr, nullptr, nullptr);
      } else {
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    return rc;
  }

  void Remember(bool eraseFirst, const std::vector<Entry>& entries) {
    GroupedWrite write{eraseFirst, {}};
    for (const Entry& entry : entries) {
      if (const int32_t* number = std::get_if<int32_t>(&entry.value)) {
        write.entries.emplace_back(std::string(entry.key), *number);
      } else {
        write.entries.emplace_back(std::string(entry.key),
                                   std::string(std::get<std::string_view>(entry.value)));
      }
    }
    grouped.push_back(std::move(write));
  }

  // After the group's transaction was lost: its writes again, in memory.
  void ReapplyGrouped() {
    for (const GroupedWrite& write : grouped) {
      std::vector<Entry> entries;
      for (const auto& [key, value] : write.entries) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
          entries.push_back({key, *number});
        } else {
          entries.push_back({key, std::string_view(std::get<std::string>(value))});
        }
      }
      Apply(write.eraseFirst, entries, set.get());
    }
    grouped.clear();
  }

  // The file failed inside a begun group: nothing of it stays on the file.
  void AbandonGroup() {
    if (!groupBegun) return;
    groupBegun = false;
    if (!sqlite3_get_autocommit(db.get())) {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  void BeginGroup() { ++groupDepth; }

  void EndGroup() {
    if (groupDepth == 0 || --groupDepth > 0) return;
    if (!groupBegun) {
      grouped.clear();
      return;
    }
    const int rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      groupBegun = false;
      grouped.clear();
      return;
    }
    const std::string error = ErrorText(db.get(), rc);
    AbandonGroup();
    lastWriteReachedFile = false;
    MoveToMemory("could not save the values written together: " + error);
    if (db) ReapplyGrouped();
    grouped.clear();
  }

  // Copies what the file holds into memory and goes on there for the rest of the run; the file
  // stays exactly as it is.
  void MoveToMemory(std::string_view reason);

  // Whether the store already holds every entry, each with the same kind of value.
  bool HoldsAll(const std::vector<Entry>& entries) const {
    sqlite3_stmt* statement = get.get();
    for (const Entry& entry : entries) {
      StatementUse use(statement);
      if (!Find(statement, entry.key)) return false;
      if (const int32_t* number = std::get_if<int32_t>(&entry.value)) {
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER ||
            sqlite3_column_int64(statement, 0) != *number) {
          return false;
        }
      } else {
        const std::string_view text = std::get<std::string_view>(entry.value);
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return false;
        const unsigned char* stored = sqlite3_column_text(statement, 0);
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 0));
        if (std::string_view(reinterpret_cast<const char*>(stored), size) != text) return false;
      }
    }
    return true;
  }

  bool Write(bool eraseFirst, const std::vector<Entry>& entries, std::string_view what) {
    lastWriteReachedFile = false;
    if (!db) return false;
    // What is stored was synced when it was written: saving it again (a screen re-saving the
    // settings it shows) would only wait for the disk.
    if (!eraseFirst && HoldsAll(entries)) {
      lastWriteReachedFile = !file.empty();
      return lastWriteReachedFile;
    }
    if (groupDepth > 0 && !groupBegun && !file.empty()) {
      // When the group's transaction cannot begin, each write goes alone as outside a group.
      groupBegun =
          sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const int rc = Apply(eraseFirst, entries, set.get());
    if (rc == SQLITE_OK) {
      if (groupBegun) Remember(eraseFirst, entries);
      lastWriteReachedFile = !file.empty();
      return lastWriteReachedFile;
    }
    const std::string error = ErrorText(db.get(), rc);
    const int primary = rc & 0xff;
    if (file.empty() || primary == SQLITE_TOOBIG || primary == SQLITE_RANGE ||
        primary == SQLITE_MISUSE) {
      // Nothing wrong with where the values live: this write alone cannot be done.
      log::Format("Preferences store could not save {0}: {1}", what, error);
      return false;
    }
    AbandonGroup();
    MoveToMemory("could not save " + std::string(what) + ": " + error);
    if (db) {
      ReapplyGrouped();
      Apply(eraseFirst, entries, set.get());
    }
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

// A store in memory: an empty table, or (with `from`) a copy of what that connection holds.
Db MemoryDatabase(sqlite3* from, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc == SQLITE_OK && from) {
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", from, "main");
    if (backup) {
      sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
    } else {
      rc = sqlite3_errcode(raw);
    }
    if (rc != SQLITE_OK) {
      // Unreadable now: start empty; the values already read stay in the caller's hands.
      db.reset();
      return MemoryDatabase(nullptr, error);
    }
  } else if (rc == SQLITE_OK) {
    rc = sqlite3_exec(raw, kTableSql, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    error = ErrorText(raw, rc);
    db.reset();
  }
  return db;
}

}  // namespace

void KeyValueStore::Impl::MoveToMemory(std::string_view reason) {
  log::Format(
      "Preferences store {0} {1}; the file is left as it is and preferences are kept in memory "
      "for this run",
      file.string(), reason);
  std::string error;
  Db memory = MemoryDatabase(db.get(), error);
  Finalize();
  db = std::move(memory);
  meantFile = file;
  file.clear();
  if (db && Prepare(error) != SQLITE_OK) db.reset();
  if (!db) log::Format("Preferences store cannot start in memory: {0}", error);
}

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
  if (Finding problem = HeaderProblem(file); problem.verdict != Verdict::Ok) {
    return Failed(problem.verdict, problem.reason);
  }
  if (Finding problem = LogHeaderProblem(file); problem.verdict != Verdict::Ok) {
    return Failed(problem.verdict, problem.reason);
  }

  auto impl = std::make_unique<KeyValueStore::Impl>();
  int rc = OpenConnection(file, impl->db);
  sqlite3* db = impl->db.get();
  if (rc != SQLITE_OK) return Failed(db, rc);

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

// `meantFile` empty: memory by choice; otherwise memory because that file cannot serve.
}  // namespace

// Outside the unnamed namespace: the process-wide store opens one too.
std::unique_ptr<KeyValueStore::Impl> OpenMemoryImpl(const std::filesystem::path& meantFile) {
  auto impl = std::make_unique<KeyValueStore::Impl>();
  impl->meantFile = meantFile;
  std::string error;
  impl->db = MemoryDatabase(nullptr, error);
  if (impl->db && impl->Prepare(error) != SQLITE_OK) impl->db.reset();
  if (!impl->db) {
    // Not even memory: the store answers defaults and forgets writes.
    log::Format("Preferences store cannot start in memory: {0}", error);
    impl->Finalize();
  }
  return impl;
}

namespace {

std::unique_ptr<KeyValueStore::Impl> InMemoryInstead(const std::filesystem::path& file,
                                                     std::string_view reason) {
  log::Format(
      "Preferences store {0} cannot be opened ({1}); preferences are kept in memory for "
      "this run",
      file.string(), reason);
  return OpenMemoryImpl(file);
}

struct KeptValue {
  std::string key;
  std::variant<int32_t, std::string> value;
};

// Reads every value that can still be read from a kept copy: a scratch copy of it (and of its
// journal files) is opened, so the kept bytes stay as they are. False when it could not even be
// tried (no room for the scratch copy, an I/O error), so it is tried again at a later start.
bool ReadKeptCopy(const std::filesystem::path& copy, const std::filesystem::path& scratch,
                  std::vector<KeptValue>& values, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(copy, ec)) return true;  // a folder, a link: nothing
  if (HeaderProblem(copy).verdict != Verdict::Ok) return true;
  auto removeScratch = [&] {
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    for (std::string_view suffix : kSqliteSiblingSuffixes) {
      std::filesystem::remove(WithSuffix(scratch, suffix), ignored);
    }
  };
  removeScratch();
  std::filesystem::copy_file(copy, scratch, ec);
  for (std::string_view suffix : kSqliteSiblingSuffixes) {
    if (!ec && std::filesystem::exists(WithSuffix(copy, suffix))) {
      std::filesystem::copy_file(WithSuffix(copy, suffix), WithSuffix(scratch, suffix), ec);
    }
  }
  if (ec) {
    error = "cannot copy it: " + ec.message();
    removeScratch();
    return false;
  }
  bool tried = true;
  {
    Db db;
    int rc = OpenConnection(scratch, db);
    std::string value;
    if (rc == SQLITE_OK) rc = QueryOne(db.get(), "PRAGMA application_id", value);
    if (rc == SQLITE_OK && value == std::to_string(kApplicationId)) {
      sqlite3_stmt* raw = nullptr;
      rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM kv", -1, &raw, nullptr);
      Statement rows(raw);
      // Row by row until the first that cannot be read: everything before it is kept.
      while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) continue;
        KeptValue kept;
        kept.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                        sqlite3_column_bytes(raw, 0));
        const int type = sqlite3_column_type(raw, 1);
        const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
          kept.value = static_cast<int32_t>(number);
        } else if (type == SQLITE_TEXT) {
          const unsigned char* text = sqlite3_column_text(raw, 1);
          kept.value = std::string(reinterpret_cast<const char*>(text),
                                   text ? sqlite3_column_bytes(raw, 1) : 0);
        } else {
          continue;
        }
        values.push_back(std::move(kept));
      }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE && VerdictFor(rc) == Verdict::Unavailable &&
        values.empty()) {
      error = ErrorText(db.get(), rc);
      tried = false;
    }
  }
  removeScratch();
  return tried;
}

int RecoverInto(KeyValueStore::Impl& impl, const std::filesystem::path& copy) {
  std::vector<KeptValue> values;
  std::string error;
  if (!ReadKeptCopy(copy, WithSuffix(impl.file, ".reading"), values, error)) {
    log::Format("Preferences store could not read the kept copy {0} ({1}); it stays for later",
                copy.string(), error);
    return 0;
  }
  if (values.empty()) return 0;  // nothing readable: the copy stays as it was found
  std::vector<KeyValueStore::Entry> entries;
  for (const KeptValue& kept : values) {
    if (const int32_t* number = std::get_if<int32_t>(&kept.value)) {
      entries.push_back({kept.key, *number});
    } else {
      entries.push_back({kept.key, std::string_view(std::get<std::string>(kept.value))});
    }
  }
  const int before = sqlite3_total_changes(impl.db.get());
  if (int rc = impl.Apply(false, entries, impl.insertMissing.get()); rc != SQLITE_OK) {
    log::Format("Preferences store could not take the values of {0}: {1}", copy.string(),
                ErrorText(impl.db.get(), rc));
    return 0;
  }
  const int taken = sqlite3_total_changes(impl.db.get()) - before;
  const std::filesystem::path recovered = RecoveredName(copy);
  const std::string renameError = RenameWithSiblings(copy, recovered);
  log::Format("Preferences store took {0} of {1} readable values from {2}{3}", taken, values.size(),
              copy.string(),
              renameError.empty() ? ", now kept as " + recovered.string() : "; " + renameError);
  return taken;
}

bool IsEmpty(KeyValueStore::Impl& impl) {
  std::string value;
  return QueryOne(impl.db.get(), "SELECT count(*) FROM kv", value) == SQLITE_OK && value == "0";
}

std::unique_ptr<KeyValueStore::Impl> OpenFileImpl(const std::filesystem::path& file) {
  std::error_code ec;
  bool startedEmpty = false;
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
    startedEmpty = true;
  }

  Attempt attempt = OpenExisting(file);
  if (attempt.verdict == Verdict::Unavailable) return InMemoryInstead(file, attempt.reason);
  if (attempt.verdict == Verdict::Damaged) {
    attempt.impl.reset();  // let go of the damaged file before moving it
    MoveAsideResult moved = MoveDamagedFileAside(file, std::chrono::system_clock::now());
    if (!moved.moved) return InMemoryInstead(file, attempt.reason + "; " + moved.error);
    log::Format("Preferences store {0} is damaged ({1}); kept it as {2} and started with defaults",
                file.string(), attempt.reason, moved.keptAs.string());
    if (std::string error = CreateFresh(file); !error.empty()) return InMemoryInstead(file, error);
    attempt = OpenExisting(file);
    if (attempt.verdict != Verdict::Ok) return InMemoryInstead(file, attempt.reason);
    startedEmpty = true;
  }
  // A new store first takes back what a kept copy still holds.
  if (startedEmpty && IsEmpty(*attempt.impl)) {
    if (std::filesystem::path copy = NewestKeptCopy(file); !copy.empty()) {
      RecoverInto(*attempt.impl, copy);
    }
  }
  return std::move(attempt.impl);
}

// Opens a store that has nothing to report: an existing file that serves as one, or a new one
// where nothing was (no journals, no kept copies to take back). Anything else is left exactly as
// found, for OpenFileImpl to deal with and log; so is any failure here, which it meets again.
std::unique_ptr<KeyValueStore::Impl> OpenQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (AnySiblingExists(file) || !NewestKeptCopy(file).empty()) return nullptr;
    if (!CreateFresh(file).empty()) return nullptr;
  }
  Attempt attempt = OpenExisting(file);
  return attempt.verdict == Verdict::Ok ? std::move(attempt.impl) : nullptr;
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
  return KeyValueStore(OpenMemoryImpl({}));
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

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
  return impl_->Write(false, {{key, value}}, "\"" + std::string(key) + "\"");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(false, {{key, value}}, "\"" + std::string(key) + "\"");
}

bool KeyValueStore::DeleteAll() {
  return impl_->Write(true, {}, "the erase of every key");
}

namespace {

std::string KeysOf(const std::vector<KeyValueStore::Entry>& entries) {
  std::string keys;
  for (const KeyValueStore::Entry& entry : entries) {
    keys += (keys.empty() ? "\"" : ", \"") + std::string(entry.key) + "\"";
  }
  return keys;
}

}  // namespace

bool KeyValueStore::SetAll(const std::vector<Entry>& entries) {
  return impl_->Write(false, entries, KeysOf(entries));
}

bool KeyValueStore::DeleteAllThenSetAll(const std::vector<Entry>& entries) {
  return impl_->Write(true, entries, "the erase of every key with " + KeysOf(entries));
}

KeyValueStore::WriteGroup::WriteGroup(KeyValueStore& store) : impl_(store.impl_.get()) {
  impl_->BeginGroup();
}

KeyValueStore::WriteGroup::~WriteGroup() {
  impl_->EndGroup();
}

bool KeyValueStore::LastWriteReachedFile() const {
  return impl_->lastWriteReachedFile;
}

bool KeyValueStore::WillForgetThisRun() const {
  return impl_->file.empty() && !impl_->meantFile.empty();
}

int KeyValueStore::RecoverFromKeptCopy() {
  if (!impl_->db || impl_->file.empty()) return 0;
  std::filesystem::path copy = NewestKeptCopy(impl_->file);
  return copy.empty() ? 0 : RecoverInto(*impl_, copy);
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
  // Being opened on another thread (OpenPreferencesStoreAhead); nullptr when that had
  // something to report.
  std::future<std::unique_ptr<KeyValueStore::Impl>> ahead;
};

SharedStore& Shared() {
  static SharedStore shared;
  return shared;
}

// Waits for an opening ahead, if any, and lets go of what it opened.
void DropOpeningAhead(SharedStore& shared) {
  if (shared.ahead.valid()) shared.ahead.get();
}

}  // namespace

void OpenPreferencesStoreAhead() {
  SharedStore& shared = Shared();
  if (shared.store || shared.inMemory || shared.ahead.valid()) return;
  const std::filesystem::path chosen = shared.file;
  // Without a thread to be had, PreferencesStore() opens it when asked.
  shared.ahead = RunAhead([chosen]() -> std::unique_ptr<KeyValueStore::Impl> {
    try {
      const std::filesystem::path file = chosen.empty() ? DefaultPreferencesFile() : chosen;
      return file.empty() ? nullptr : OpenQuietly(file);
    } catch (const std::exception&) {
      return nullptr;  // opened again, and told about, when it is used
    }
  });
}

KeyValueStore& PreferencesStore() {
  SharedStore& shared = Shared();
  if (!shared.store && shared.ahead.valid()) {
    if (std::unique_ptr<KeyValueStore::Impl> opened = shared.ahead.get()) {
      shared.store.emplace(KeyValueStore(std::move(opened)));
    }
  }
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
      shared.store.emplace(KeyValueStore(OpenMemoryImpl("preferences.db")));
    }
  }
  return *shared.store;
}

void UsePreferencesFileForTests(const std::filesystem::path& file) {
  SharedStore& shared = Shared();
  DropOpeningAhead(shared);
  shared.store.reset();
  shared.file = file;
  shared.inMemory = false;
}

void UseInMemoryPreferences() {
  SharedStore& shared = Shared();
  DropOpeningAhead(shared);
  shared.store.reset();
  shared.file.clear();
  shared.inMemory = true;
}

}  // namespace platform
