/*
 * Exercises a key-value store kept in a SQLite file, mostly by writing values, closing the store
 * and reading them back through a second one. The fixture gives a test its own scratch folder.
 * Helpers then damage the file, cap its size or inject faults into SQLite's file layer, while a
 * log capture counts what the store reports. Two outcomes are told apart throughout: a damaged
 * file is moved aside under a new name and replaced, whereas a file that merely cannot be used now
 * is left alone and the run goes on in memory. The last tests cover the process-wide preferences
 * store, which must be pointed at a scratch file before use and switched back to memory
 * afterwards.
 */
#include "platform/kv_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/damaged_file.h"
#include "platform/log.h"
#include "support/faulty_vfs.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using test_support::ScratchDir;

std::string ReadBytes(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, so a missing file and an empty one look
  // the same here. Tests that care check for the file separately.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next line already sees the bytes on the file. Earlier content is replaced, not appended to.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Names in `folder` that start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test that never scans the rest of the name. The order of the results is whatever the
    // folder listing gives, so callers must not rely on it.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

bool HasLineContaining(const platform::log::Capture& capture, const std::string& text) {
  for (const std::string& line : capture.Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
// `dir` has to stay declared before `file`, because members are initialised in that order and
// `file` is built from it.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  fs::path file = dir / "preferences.db";
};

TEST_F(KeyValueStoreTest, EmptyStoreAnswersDefaults) {
  KeyValueStore store = KeyValueStore::Open(file);
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.File(), file);
  EXPECT_FALSE(store.HasKey("PlayerName"));
  EXPECT_EQ(store.GetInt("PlayerPic", 42), 42);
  EXPECT_EQ(store.GetString("PlayerName", "none"), "none");
}

// The default 7 is not among the values, so a lost key cannot pass for a stored one. Closing the
// store at the end of the inner scope makes the second check read what the file holds instead of
// what the first store remembers.
TEST_F(KeyValueStoreTest, IntegersReadBackExactlyAfterReopening) {
  const int32_t values[] = {
      0, 1, -1, 9, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (int32_t value : values) {
    {
      KeyValueStore store = KeyValueStore::Open(file);
      store.SetInt("k", value);
      EXPECT_EQ(store.GetInt("k", 7), value);
    }
    EXPECT_EQ(KeyValueStore::Open(file).GetInt("k", 7), value);
  }
}

TEST_F(KeyValueStoreTest, StringsReadBackUnchangedAfterReopening) {
  // The text with a NUL inside needs its length of 10 spelled out, since building a string from
  // the bare literal would stop after "nul". The others probe an empty value, outer spaces,
  // multi-byte UTF-8, SQL quoting and a value far larger than one database page.
  const std::string values[] = {
      "",
      "Ann",
      "  padded  ",
      std::string("nul\0inside", 10),
      "Zo\xC3\xAB \xF0\x9F\x98\x80",
      "'); DROP TABLE kv; --",
      std::string(100000, 'x'),
  };
  for (const std::string& value : values) {
    {
      KeyValueStore store = KeyValueStore::Open(file);
      store.SetString("k", value);
      EXPECT_EQ(store.GetString("k", "default"), value);
    }
    KeyValueStore reopened = KeyValueStore::Open(file);
    EXPECT_TRUE(reopened.HasKey("k"));
    EXPECT_EQ(reopened.GetString("k", "default"), value);
  }
}

TEST_F(KeyValueStoreTest, KeysAreTakenLiterally) {
  KeyValueStore store = KeyValueStore::Open(file);
  // Neighbouring keys differ only by case or a trailing space, so trimming or case folding would
  // make two of them share a slot and an earlier index would read back wrong. The last key holds a
  // NUL; were it cut there, the check for "a" after the loop would find it.
  const std::string keys[] = {"", "key", "Key", "key ", "' OR 1=1 --", std::string("a\0b", 3)};
  for (size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i)) << "key #" << i;
  }
  EXPECT_FALSE(store.HasKey("a"));
}

// Writing a key replaces both its value and its kind. Reading it as the other kind yields the
// caller's default, with no conversion: the number 5 does not read as "5", nor the text "5" as 5.
TEST_F(KeyValueStoreTest, AKeyHoldsOneValueOfOneKind) {
  KeyValueStore store = KeyValueStore::Open(file);
  store.SetInt("k", 5);
  EXPECT_EQ(store.GetString("k", "default"), "default");
  store.SetString("k", "5");
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k", "default"), "5");
  store.SetInt("k", 6);
  EXPECT_EQ(store.GetInt("k", -1), 6);
  EXPECT_EQ(store.GetString("k", "default"), "default");
  EXPECT_TRUE(store.HasKey("k"));
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesEveryKeyForGood) {
  {
    KeyValueStore store = KeyValueStore::Open(file);
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
  }
  KeyValueStore reopened = KeyValueStore::Open(file);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
  // A cleared store must still take new values, so a key that was deleted is written again.
  reopened.SetInt("a", 3);
  EXPECT_EQ(reopened.GetInt("a", 0), 3);
}

TEST_F(KeyValueStoreTest, CreatesTheFolderItLivesIn) {
  fs::path nested = dir / "a" / "b" / "preferences.db";
  // The store is a temporary that closes at the end of this statement, so the next line opens the
  // file afresh. Neither "a" nor "b" exists beforehand.
  KeyValueStore::Open(nested).SetInt("k", 1);
  EXPECT_EQ(KeyValueStore::Open(nested).GetInt("k", 0), 1);
}

TEST_F(KeyValueStoreTest, InMemoryStoreWorksAndForgets) {
  {
    KeyValueStore store = KeyValueStore::OpenInMemory();
    EXPECT_TRUE(store.IsInMemory());
    store.SetString("k", "v");
    EXPECT_EQ(store.GetString("k", ""), "v");
  }
  // A second in-memory store starts empty, so the two share nothing even within one process.
  EXPECT_FALSE(KeyValueStore::OpenInMemory().HasKey("k"));
}

// A store with enough values to take several pages, closed so that everything sits in the file.
std::string ValidStoreBytes(const fs::path& file) {
  {
    // Twelve values of 1500 bytes make 18000 bytes, more than four pages of 4096, so the cases
    // that cut the file or overwrite it past the first page have rows to hit. The scope closes the
    // store before the bytes are read.
    KeyValueStore store = KeyValueStore::Open(file);
    for (int i = 0; i < 12; ++i) store.SetString("key" + std::to_string(i), std::string(1500, 'v'));
  }
  std::string bytes = ReadBytes(file);
  // The path has to be free afterwards, because one case creates a folder there and that would
  // fail with the file still in place.
  fs::remove(file);
  return bytes;
}

// One way of spoiling the store file. The lambdas in the list below capture nothing, which is what
// lets them convert to the plain function pointer `make`.
struct DamageCase {
  const char* name;
  // Puts the damaged thing in place of `file`; `valid` holds the bytes of a good store.
  void (*make)(const fs::path& file, const std::string& valid);
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter; without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, StartsWithDefaultsAndKeepsTheDamagedFile) {
  const std::string valid = ValidStoreBytes(file);
  GetParam().make(file, valid);
  // Both facts are taken before the store is opened, since opening moves the damaged thing away. A
  // folder has no bytes to compare, so its content is checked through the file inside it.
  const bool wasFolder = fs::is_directory(file);
  const std::string before = wasFolder ? "" : ReadBytes(file);

  // The capture starts after the good store was made and spoiled, so the single line expected
  // below can only come from opening the damaged one.
  platform::log::Capture capture;
  {
    KeyValueStore store = KeyValueStore::Open(file);
    EXPECT_FALSE(store.IsInMemory());
    // None of these cases leaves a value that can be taken back, so the new store starts empty.
    // Where rows can still be read, the kept file gets a different name, as a later test shows.
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_EQ(store.GetString("key0", "default"), "default");
    store.SetInt("fresh", 1);
  }
  ASSERT_EQ(capture.Lines().size(), 1u) << ::testing::PrintToString(capture.Lines());
  EXPECT_TRUE(HasLineContaining(capture, "is damaged")) << capture.Lines()[0];

  std::vector<fs::path> kept = FilesStartingWith(dir.Path(), "preferences.db.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(HasLineContaining(capture, kept[0].string())) << capture.Lines()[0];
  if (wasFolder) {
    EXPECT_TRUE(fs::is_directory(kept[0]));
    EXPECT_EQ(ReadBytes(kept[0] / "inside.txt"), "kept");
  } else {
    EXPECT_EQ(ReadBytes(kept[0]), before);
  }
  // The fresh store took its place and keeps what it is given.
  EXPECT_EQ(KeyValueStore::Open(file).GetInt("fresh", 0), 1);
}

// An empty file counts as damage too, although SQLite itself would accept it as a new database.
// The list therefore covers content that is unreadable, incomplete, of the wrong type or simply
// not the store's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(DamageCase{"GarbageBytes",
                                 [](const fs::path& file, const std::string&) {
                                   std::string garbage;
                                   for (int i = 0; i < 5000; ++i)
                                     garbage.push_back(static_cast<char>(i * 7));
                                   WriteBytes(file, garbage);
                                 }},
                      DamageCase{"TruncatedDatabase",
                                 [](const fs::path& file, const std::string& valid) {
                                   // The header survives the cut, but the file is now shorter than
                                   // the page count recorded in it.
                                   WriteBytes(file, valid.substr(0, valid.size() / 2));
                                 }},
                      DamageCase{"TruncatedHeader",
                                 [](const fs::path& file, const std::string& valid) {
                                   // A SQLite header takes 100 bytes, so 60 bytes end in the
                                   // middle of it.
                                   WriteBytes(file, valid.substr(0, 60));
                                 }},
                      DamageCase{"EmptyFile", [](const fs::path& file,
                                                 const std::string&) { WriteBytes(file, ""); }},
                      DamageCase{"FolderInItsPlace",
                                 [](const fs::path& file, const std::string&) {
                                   fs::create_directory(file);
                                   WriteBytes(file / "inside.txt", "kept");
                                 }},
                      DamageCase{"DatabaseOfSomethingElse",
                                 [](const fs::path& file, const std::string& valid) {
                                   // A sound database whose application id (header offset 68) is
                                   // not ours.
                                   std::string other = valid;
                                   // The length 4 must be given, because the literal starts with
                                   // NUL and would otherwise count as empty. SQLite stores header
                                   // numbers with the high byte first, so the application id
                                   // becomes 1. Replacing four bytes by four keeps every later
                                   // offset in place.
                                   other.replace(68, 4, "\0\0\0\1", 4);
                                   WriteBytes(file, other);
                                 }},
                      DamageCase{"OverwrittenPages",
                                 [](const fs::path& file, const std::string& valid) {
                                   // The first 4096 bytes stay as they were, so the file still
                                   // begins like a sound store; from there on every third byte is
                                   // overwritten, which spoils the pages behind it.
                                   std::string damaged = valid;
                                   for (size_t i = 4096; i < damaged.size(); i += 3)
                                     damaged[i] = '\x5a';
                                   WriteBytes(file, damaged);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// The journals belong to the database they were written for, so they must move with it and keep
// their suffixes. Left behind, they would lie next to the new store under the names SQLite looks
// for.
TEST_F(KeyValueStoreTest, DamagedStoreTakesItsJournalFilesAlong) {
  WriteBytes(file, "not a database at all, and long enough to look like one might be here");
  WriteBytes(platform::WithSuffix(file, "-wal"), "wal bytes");
  WriteBytes(platform::WithSuffix(file, "-shm"), "shm bytes");
  platform::log::Capture capture;
  KeyValueStore store = KeyValueStore::Open(file);
  EXPECT_FALSE(store.IsInMemory());

  std::vector<fs::path> kept = FilesStartingWith(dir.Path(), "preferences.db.damaged-");
  ASSERT_EQ(kept.size(), 3u);
  // The database's new name is a prefix of both journal names, so it sorts first. This picks it
  // out whatever order the folder was listed in.
  fs::path main = *std::min_element(kept.begin(), kept.end());
  EXPECT_EQ(ReadBytes(platform::WithSuffix(main, "-wal")), "wal bytes");
  EXPECT_EQ(ReadBytes(platform::WithSuffix(main, "-shm")), "shm bytes");
  // Three files were moved, yet the user is told about one damaged store.
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(KeyValueStoreTest, JournalFilesWithoutTheirDatabaseAreNotReplayedIntoANewOne) {
  {
    KeyValueStore store = KeyValueStore::Open(file);
    store.SetInt("old", 1);
  }
  // Written after the store has closed, so this stray journal cannot be touched by it. Removing
  // the database next leaves the journal on its own.
  WriteBytes(platform::WithSuffix(file, "-wal"), "left behind");
  fs::remove(file);
  platform::log::Capture capture;
  KeyValueStore store = KeyValueStore::Open(file);
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_FALSE(store.HasKey("old"));
  EXPECT_EQ(capture.Lines().size(), 1u);
  std::vector<fs::path> kept = FilesStartingWith(dir.Path(), "preferences.db.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  // Only the journal was there to move, so the one kept file is the journal itself with its bytes
  // unchanged.
  EXPECT_EQ(ReadBytes(kept[0]), "left behind");
}

TEST_F(KeyValueStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
  WriteBytes(dir / "not-a-folder", "x");
  // The parent is an ordinary file, so neither a folder nor a database can be created below it.
  // The last check makes sure the store did not clear that file out of its way.
  const fs::path impossible = dir / "not-a-folder" / "preferences.db";
  platform::log::Capture capture;
  KeyValueStore store = KeyValueStore::Open(impossible);
  EXPECT_TRUE(store.IsInMemory());
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k", 0), 3);
  ASSERT_EQ(capture.Lines().size(), 1u) << ::testing::PrintToString(capture.Lines());
  EXPECT_TRUE(HasLineContaining(capture, "kept in memory for this run")) << capture.Lines()[0];
  EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
}

// Files may not grow past `bytes` while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process
    // Only the soft limit is lowered. The hard limit stays as it was, which is what allows the
    // destructor to raise the soft one again without special rights.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // Undone in reverse order: the limit goes first, so there is no moment in which a write could
    // hit it while the signal already has its former effect, which by default ends the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, possibly while the other object
  // still counts on them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST_F(KeyValueStoreTest, AWriteThatCannotReachTheFileGoesOnInMemoryAndLeavesTheFile) {
  KeyValueStore store = KeyValueStore::Open(file);
  ASSERT_TRUE(store.SetString("s", "before"));
  EXPECT_TRUE(store.LastWriteReachedFile());
  platform::log::Capture capture;
  {
    // The cap is 65536 bytes and the value 1048576, so this write cannot fit however the store
    // lays it out on disk.
    FileSizeLimit full(64 * 1024);
    EXPECT_FALSE(store.SetString("s", std::string(1 << 20, 'x')));
  }
  // The cap is gone by now, but the write still reports that it did not reach the file: after one
  // failure the store stays in memory for the rest of its life. The value itself is kept and reads
  // back below.
  EXPECT_FALSE(store.SetString("s", "after"));  // said once, not per write
  ASSERT_EQ(capture.Lines().size(), 1u) << ::testing::PrintToString(capture.Lines());
  EXPECT_TRUE(HasLineContaining(capture, "could not save \"s\"")) << capture.Lines()[0];
  EXPECT_TRUE(HasLineContaining(capture, "kept in memory for this run")) << capture.Lines()[0];
  EXPECT_FALSE(store.LastWriteReachedFile());
  EXPECT_TRUE(store.WillForgetThisRun());
  EXPECT_EQ(store.GetString("s", ""), "after");
  store = KeyValueStore::OpenInMemory();  // the run ends

  // The file holds what was last written to it, and the next run uses it again.
  KeyValueStore next = KeyValueStore::Open(file);
  EXPECT_FALSE(next.WillForgetThisRun());
  EXPECT_EQ(next.GetString("s", ""), "before");
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "preferences.db.damaged-").empty());
}

TEST_F(KeyValueStoreTest, AGroupLandsWholeOrNotAtAll) {
  KeyValueStore store = KeyValueStore::Open(file);
  ASSERT_TRUE(store.SetAll({{"a", 1}, {"b", std::string_view("one")}}));
  {
    FileSizeLimit full(64 * 1024);
    // The first value fits, the second does not: neither reaches the file.
    const std::string tooBig(1 << 20, 'x');
    // On its own the new value of "a" would fit. Reading 1 after reopening therefore shows that it
    // was taken back together with the value that failed.
    EXPECT_FALSE(store.SetAll({{"a", 2}, {"b", std::string_view(tooBig)}}));
  }
  store = KeyValueStore::OpenInMemory();
  KeyValueStore reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened.GetInt("a", 0), 1);
  EXPECT_EQ(reopened.GetString("b", ""), "one");
  // Clearing and filling happen in one call: "a" is gone and "c" is there.
  ASSERT_TRUE(reopened.DeleteAllThenSetAll({{"c", 3}}));
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_EQ(reopened.GetInt("c", 0), 3);
}

// Saving what is already stored leaves the disk alone: with every sync failing, such a save
// still reaches the file and the store stays on it; any real change still goes to the disk.
TEST_F(KeyValueStoreTest, SavingWhatIsAlreadyStoredNeedsNoWrite) {
  struct Case {
    const char* name;
    std::vector<KeyValueStore::Entry> entries;
    bool alreadyStored;
  };
  // The store holds n = 5, s = "Ann" and an empty e. A match needs the same kind and the full
  // length, so "5" as text and "An" both count as changes. Writing 0 to a missing key is a change
  // as well, even though 0 is a common default.
  const std::vector<Case> cases = {
      {"the same number", {{"n", 5}}, true},
      {"the same text", {{"s", std::string_view("Ann")}}, true},
      {"the same group", {{"n", 5}, {"s", std::string_view("Ann")}}, true},
      {"an empty text that is stored", {{"e", std::string_view("")}}, true},
      {"another number", {{"n", 6}}, false},
      {"the number as text", {{"n", std::string_view("5")}}, false},
      {"the text as a prefix", {{"s", std::string_view("An")}}, false},
      {"a group with one change", {{"n", 5}, {"s", std::string_view("Bob")}}, false},
      {"a key not yet stored", {{"new", 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a store of its own, because the cases that change something would
    // otherwise alter what the next one finds.
    fs::remove(file);
    test_support::FaultyFiles files;  // a store uses the file layer it was opened with
    KeyValueStore store = KeyValueStore::Open(file);
    ASSERT_TRUE(
        store.SetAll({{"n", 5}, {"s", std::string_view("Ann")}, {"e", std::string_view("")}}));
    // Armed only now, since the values above have to reach the file first.
    files.Arm({.sync = SQLITE_IOERR_FSYNC});
    platform::log::Capture capture;
    EXPECT_EQ(store.SetAll(c.entries), c.alreadyStored);
    EXPECT_EQ(store.LastWriteReachedFile(), c.alreadyStored);
    EXPECT_EQ(store.WillForgetThisRun(), !c.alreadyStored);
    // No injected failure means that no sync was even tried. The return value alone would not show
    // that the write was skipped.
    EXPECT_EQ(files.Injected() == 0, c.alreadyStored);
    files.Disarm();
    store = KeyValueStore::OpenInMemory();
  }
}

// Writes in a group wait for the disk once, when the outermost group closes; until then they
// read back, and afterwards they are all on the file.
TEST_F(KeyValueStoreTest, WritesInAGroupAreSyncedOnceWhenTheGroupCloses) {
  test_support::FaultyFiles files;
  {
    KeyValueStore store = KeyValueStore::Open(file);
    ASSERT_TRUE(store.SetInt("kept", 1));
    {
      KeyValueStore::WriteGroup group(store);
      files.Arm({.sync = SQLITE_IOERR_FSYNC});  // any sync inside the group would fail
      EXPECT_TRUE(store.SetInt("n", 5));
      {
        // Closing this inner group must not sync. The fault is still armed when it closes, so a
        // sync there would show up in the count checked below.
        KeyValueStore::WriteGroup inner(store);
        EXPECT_TRUE(store.SetAll({{"s", std::string_view("Ann")}, {"kept", 2}}));
      }
      EXPECT_TRUE(store.SetString("t", "Bob"));
      EXPECT_EQ(files.Injected(), 0);
      EXPECT_EQ(store.GetInt("kept", 0), 2);
      EXPECT_EQ(store.GetString("s", ""), "Ann");
      // Has to come before the outer group closes, because that is when the one sync takes place
      // and it must succeed.
      files.Disarm();
    }
    EXPECT_FALSE(store.WillForgetThisRun());
  }
  KeyValueStore reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened.GetInt("n", 0), 5);
  EXPECT_EQ(reopened.GetString("s", ""), "Ann");
  EXPECT_EQ(reopened.GetString("t", ""), "Bob");
  EXPECT_EQ(reopened.GetInt("kept", 0), 2);
}

// A group that cannot reach the file leaves all of the group or none of it there (a write
// whose sync failed may still have landed, as outside a group), and the run goes on in memory
// with every value written, saying so once.
TEST_F(KeyValueStoreTest, AGroupThatCannotReachTheFileLandsWholeOrNotAndGoesOnInMemory) {
  struct Case {
    const char* name;
    test_support::Faults faults;
    // A failed sync can come after the bytes were written, so the next run may find either state.
    // A write refused for lack of space leaves no such doubt: the old values must still be there.
    bool mayHaveLanded;
  };
  const Case cases[] = {{"sync fails", {.sync = SQLITE_IOERR_FSYNC}, true},
                        {"disk full", {.write = SQLITE_FULL}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    test_support::FaultyFiles files;
    {
      KeyValueStore store = KeyValueStore::Open(file);
      ASSERT_TRUE(store.SetInt("kept", 1));
      platform::log::Capture capture;
      {
        KeyValueStore::WriteGroup group(store);
        store.SetInt("kept", 2);
        store.SetString("name", "Ann");
        // Two writes come before the fault and one after it, and it stays armed while the group
        // closes. So the checks below also cover values that were accepted before anything went
        // wrong.
        files.Arm(c.faults);
        store.SetInt("wins", 3);
      }
      files.Disarm();
      EXPECT_TRUE(store.WillForgetThisRun());
      EXPECT_EQ(store.GetInt("kept", 0), 2);
      EXPECT_EQ(store.GetString("name", ""), "Ann");
      EXPECT_EQ(store.GetInt("wins", 0), 3);
      EXPECT_EQ(capture.Lines().size(), 1u) << ::testing::PrintToString(capture.Lines());
      EXPECT_TRUE(HasLineContaining(capture, "kept in memory for this run"));
    }
    KeyValueStore next = KeyValueStore::Open(file);
    // "kept" tells which state the file is in: 2 if the group landed, 1 if not. The other two keys
    // must agree with it, as any mixture would mean that half a group was stored. A 0 would mean
    // that even the value from before the group was lost.
    const bool landed = next.GetInt("kept", 0) == 2;
    if (!c.mayHaveLanded) {
      EXPECT_FALSE(landed);
    }
    EXPECT_EQ(next.GetInt("kept", 0), landed ? 2 : 1);
    EXPECT_EQ(next.HasKey("name"), landed);
    EXPECT_EQ(next.HasKey("wins"), landed);
  }
}

// The two flags occur in three combinations: the store opens in memory at once, it opens on the
// file and leaves it at the first save, or it never notices the fault.
struct PassingFault {
  const char* name;
  test_support::Faults faults;
  bool opensOnTheFile;  // the fault only shows when the run first saves
  bool harmless;        // the store never needs what fails
};

void PrintTo(const PassingFault& c, std::ostream* os) {
  *os << c.name;
}

class PassingFaultTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<PassingFault> {};

// A fault that says nothing about the file never costs what it holds: the run goes on in
// memory, says so once, and the next run finds everything as it was.
TEST_P(PassingFaultTest, LeavesTheFileAndItsValuesForTheNextRun) {
  const PassingFault& c = GetParam();
  {
    KeyValueStore store = KeyValueStore::Open(file);
    // Written and closed before any fault is set up, so these are the values that the next run
    // must find.
    ASSERT_TRUE(store.SetAll({{"PlayerName", std::string_view("Ann")}, {"EasyWins", 4}}));
  }
  test_support::FaultyFiles files;
  files.Arm(c.faults);
  platform::log::Capture capture;
  {
    KeyValueStore store = KeyValueStore::Open(file);
    EXPECT_EQ(store.IsInMemory(), !c.opensOnTheFile);
    // A store that already opened in memory accepts the value too, but answers false because
    // nothing reached the file. The result speaks of the file, not of whether the value can be
    // read back.
    const bool reached = store.SetInt("EasyWins", 5);
    EXPECT_EQ(reached, c.harmless);
    EXPECT_EQ(store.LastWriteReachedFile(), c.harmless);
    EXPECT_EQ(store.WillForgetThisRun(), !c.harmless);
    EXPECT_EQ(store.GetInt("EasyWins", 0), 5);
    // A second save after the failure, so that the single log line expected below also proves that
    // the message is not repeated.
    store.SetInt("EasyWins", 6);
  }
  if (!c.harmless) {
    // Guards the test itself: without a fault actually striking, the checks would say nothing
    // about how one is handled. The harmless case is left out, since there the fault may never be
    // reached.
    EXPECT_GT(files.Injected(), 0);
  }
  files.Disarm();
  if (c.harmless) {
    EXPECT_TRUE(capture.Lines().empty()) << ::testing::PrintToString(capture.Lines());
  } else {
    ASSERT_EQ(capture.Lines().size(), 1u) << ::testing::PrintToString(capture.Lines());
    EXPECT_TRUE(HasLineContaining(capture, "kept in memory for this run")) << capture.Lines()[0];
  }

  KeyValueStore next = KeyValueStore::Open(file);
  EXPECT_FALSE(next.IsInMemory());
  EXPECT_EQ(next.GetString("PlayerName", ""), "Ann");
  // The file started with 4. If the fault did no harm, both saves arrived and the last one, 6, is
  // found; otherwise neither 5 nor 6 may show up.
  EXPECT_EQ(next.GetInt("EasyWins", 0), c.harmless ? 6 : 4);
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "preferences.db.damaged-").empty());
}

// Read, open and lock faults strike while the store is being opened, so those runs begin in
// memory. Write and sync faults let it open and only show at the first save. The fields a case
// does not name keep their defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassingFaultTest,
    ::testing::Values(
        // The write-ahead log's index lives in the process: a disk too full to grow its
        // shared-memory file cannot touch the store.
        PassingFault{"SharedMemoryCannotGrow", {.sharedMemory = SQLITE_IOERR_SHMSIZE}, true, true},
        PassingFault{"ReadErrorAtStart", {.read = SQLITE_IOERR_READ}, false, false},
        PassingFault{"NoMemoryAtStart", {.read = SQLITE_NOMEM}, false, false},
        PassingFault{"CannotOpen", {.open = SQLITE_CANTOPEN}, false, false},
        PassingFault{"ReadOnlyFile", {.open = SQLITE_READONLY}, false, false},
        PassingFault{"LockFails", {.lock = SQLITE_IOERR_LOCK}, false, false},
        PassingFault{"DiskFullOnSave", {.write = SQLITE_FULL}, true, false},
        PassingFault{"WriteErrorOnSave", {.write = SQLITE_IOERR_WRITE}, true, false},
        PassingFault{"SyncFailsOnSave", {.sync = SQLITE_IOERR_FSYNC}, true, false}),
    [](const ::testing::TestParamInfo<PassingFault>& info) { return info.param.name; });

// The text depends on the index, so a row that came back under the wrong key would be noticed. At
// 97 to 99 bytes each, 300 values take more than seven pages of 4096 bytes.
std::string RecoveryValue(int i) {
  return "value " + std::to_string(i) + std::string(90, 'v');
}

TEST_F(KeyValueStoreTest, ADamagedStoreStartsWithWhatCanStillBeReadFromIt) {
  constexpr int kKeys = 300;  // several pages of rows
  {
    KeyValueStore store = KeyValueStore::Open(file);
    std::vector<std::string> keys;
    // The keys and texts are complete before the entries are built. A string_view does not own its
    // text, and a vector that grows moves its strings, which can leave earlier views pointing at
    // nothing.
    for (int i = 0; i < kKeys; ++i) keys.push_back("key" + std::to_string(1000 + i));
    std::vector<std::string> values;
    for (int i = 0; i < kKeys; ++i) values.push_back(RecoveryValue(i));
    std::vector<KeyValueStore::Entry> entries;
    for (int i = 0; i < kKeys; ++i) entries.push_back({keys[i], std::string_view(values[i])});
    ASSERT_TRUE(store.SetAll(entries));
  }
  // The last page of rows is overwritten: the integrity check fails, the rest still reads.
  std::string bytes = ReadBytes(file);
  // With more than four pages in the file, losing the last one still leaves most of the rows,
  // which the bounds further down count on.
  ASSERT_GT(bytes.size(), 4u * 4096u);
  for (size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = '\x5a';
  WriteBytes(file, bytes);

  platform::log::Capture capture;
  KeyValueStore store = KeyValueStore::Open(file);
  EXPECT_FALSE(store.IsInMemory());
  int kept = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(1000 + i);
    // A missing key is allowed here, but a key that is present must have its full value: recovery
    // may lose rows, never hand out altered ones.
    if (!store.HasKey(key)) continue;
    ++kept;
    EXPECT_EQ(store.GetString(key, ""), RecoveryValue(i)) << key;
  }
  // How many rows sit on the lost page depends on the layout of the file, so only bounds are
  // checked: more than 150 and fewer than 300. The upper one proves that the damage did cost
  // something.
  EXPECT_GT(kept, kKeys / 2);
  EXPECT_LT(kept, kKeys);
  ASSERT_EQ(capture.Lines().size(), 2u) << ::testing::PrintToString(capture.Lines());
  EXPECT_TRUE(HasLineContaining(capture, "is damaged"));
  EXPECT_TRUE(HasLineContaining(capture, "took " + std::to_string(kept) + " of"))
      << capture.Lines()[1];

  // Kept byte for byte, under a name that says it was read, so it is read only once.
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "preferences.db.damaged-").empty());
  std::vector<fs::path> recovered = FilesStartingWith(dir.Path(), "preferences.db.recovered-");
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(ReadBytes(recovered[0]), bytes);
  EXPECT_EQ(store.RecoverFromKeptCopy(), 0);
}

TEST_F(KeyValueStoreTest, RecoveryFillsInOnlyTheKeysTheStoreLacks) {
  {
    KeyValueStore store = KeyValueStore::Open(file);
    store.SetAll({{"PlayerName", std::string_view("Ann")}, {"Difficulty", 2}});
  }
  fs::rename(file, dir / "preferences.db.damaged-20240101T000000Z");
  {
    // Built under a name of its own, because opening a store under the usual name would already
    // take values from the copy just put beside it.
    KeyValueStore older = KeyValueStore::Open(dir / "older.db");
    older.SetString("PlayerName", "Old");
  }
  fs::rename(dir / "older.db", dir / "preferences.db.damaged-20231231T000000Z");
  // The fresh store is made before the copy is looked at: set a value as if it had been.
  KeyValueStore store = KeyValueStore::Open(file);
  EXPECT_EQ(store.GetString("PlayerName", ""), "Ann");  // the newest copy, taken at once
  // The store now disagrees with the copy it was filled from, which held 2. Recovery is for keys
  // that are absent and must not undo a value set since.
  store.SetInt("Difficulty", 1);
  EXPECT_EQ(store.RecoverFromKeptCopy(), 0);  // the older copy does not override
  EXPECT_EQ(store.GetString("PlayerName", ""), "Ann");
}

TEST(DamagedFileNameTest, CountsUpWhileTheNameOrItsJournalsAreTaken) {
  ScratchDir dir;
  const fs::path file = dir / "preferences.db";
  // A fixed time in place of the clock makes the exact file name predictable.
  const auto now = std::chrono::sys_days(std::chrono::year(2024) / 1 / 31) +
                   std::chrono::hours(23) + std::chrono::minutes(59) + std::chrono::seconds(58);
  const fs::path first = dir / "preferences.db.damaged-20240131T235958Z";
  EXPECT_EQ(platform::DamagedFileName(file, now), first);
  WriteBytes(first, "");
  EXPECT_EQ(platform::DamagedFileName(file, now),
            dir / "preferences.db.damaged-20240131T235958Z-2");
  // Only a journal of the "-2" name exists, not the database. The name still counts as taken,
  // because a database moved there would end up next to a journal that is not its own, so the
  // count goes on to "-3".
  WriteBytes(dir / "preferences.db.damaged-20240131T235958Z-2-shm", "");
  EXPECT_EQ(platform::DamagedFileName(file, now),
            dir / "preferences.db.damaged-20240131T235958Z-3");
}

// The functions tested here share one store for the whole process. Switching it to memory in
// TearDown makes it let go of the scratch file before the fixture is destroyed and the folder with
// it, and keeps the next test from inheriting it.
class PreferencesStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::UseInMemoryPreferences(); }
  ScratchDir dir;
};

TEST_F(PreferencesStoreTest, OpensTheFileItIsPointedAtOnFirstUse) {
  const fs::path file = dir / "preferences.db";
  platform::UsePreferencesFileForTests(file);
  // Pointing at a file only notes the path; the file appears when the store is first used.
  EXPECT_FALSE(fs::exists(file));
  platform::PreferencesStore().SetInt("k", 4);
  EXPECT_EQ(platform::PreferencesStore().File(), file);
  platform::UsePreferencesFileForTests(file);  // closed and opened again, as by a new process
  EXPECT_EQ(platform::PreferencesStore().GetInt("k", 0), 4);
  platform::UseInMemoryPreferences();
  EXPECT_TRUE(platform::PreferencesStore().IsInMemory());
  EXPECT_FALSE(platform::PreferencesStore().HasKey("k"));
}

TEST_F(PreferencesStoreTest, DefaultFileLivesInTheUsersDataFolder) {
  // Point the per-user data folder into the scratch folder, so the real one stays untouched.
  const char* saved = getenv("XDG_DATA_HOME");
  // Copied before the variable is changed, since the pointer from getenv may no longer be valid
  // after setenv.
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  const fs::path file = platform::DefaultPreferencesFile();
  // A variable that was not set is removed again rather than set to empty, as the two are
  // different states for whatever runs later in this process. The comparison waits until the
  // environment is back in order.
  if (saved) {
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(file, dir / "FenzoStudio" / "Fenzo" / "preferences.db");
}

// Opened on another thread while the window opens: the same store, the same file, and whatever
// opening has to report is said on the thread that uses the store, exactly as without it.
TEST_F(PreferencesStoreTest, OpenedAheadServesAsTheStoreOpenedOnUse) {
  const fs::path file = dir / "preferences.db";
  platform::UsePreferencesFileForTests(file);
  platform::OpenPreferencesStoreAhead();
  platform::PreferencesStore().SetInt("k", 4);
  EXPECT_EQ(platform::PreferencesStore().File(), file);
  // The first round opened a file that did not exist yet. This one opens ahead on an existing
  // file, and the value must come through from it.
  platform::UsePreferencesFileForTests(file);
  platform::OpenPreferencesStoreAhead();
  EXPECT_EQ(platform::PreferencesStore().GetInt("k", 0), 4);
}

TEST_F(PreferencesStoreTest, OpenedAheadLeavesADamagedFileToBeReportedOnUse) {
  const fs::path file = dir / "preferences.db";
  WriteBytes(file, "not a database at all, only some text that is long enough to be read");
  platform::UsePreferencesFileForTests(file);
  platform::log::Capture capture;
  platform::OpenPreferencesStoreAhead();
  // Waits for the other thread and drops what it opened: it neither logged nor moved the file.
  platform::UsePreferencesFileForTests(file);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "preferences.db.damaged-").empty());
  platform::OpenPreferencesStoreAhead();
  // The first use on this thread is what moves the damaged file aside and reports it. The store
  // then works on a new file, so the value is not lost when the run ends.
  platform::PreferencesStore().SetInt("k", 5);
  EXPECT_TRUE(HasLineContaining(capture, "is damaged"));
  EXPECT_EQ(FilesStartingWith(dir.Path(), "preferences.db.damaged-").size(), 1u);
  EXPECT_EQ(platform::PreferencesStore().GetInt("k", 0), 5);
  EXPECT_FALSE(platform::PreferencesStore().WillForgetThisRun());
}

TEST_F(PreferencesStoreTest, OpenedAheadLeavesAKeptCopyToBeTakenBackOnUse) {
  const fs::path file = dir / "preferences.db";
  {
    KeyValueStore old = KeyValueStore::Open(file);
    old.SetString("PlayerName", "Ada");
  }
  // Now no store exists under the usual name, only the kept copy. Opening ahead must not quietly
  // settle for an empty store: the value and the log line both have to appear once the store is
  // used.
  fs::rename(file, dir / "preferences.db.damaged-20240131T235958Z");
  platform::UsePreferencesFileForTests(file);
  platform::log::Capture capture;
  platform::OpenPreferencesStoreAhead();
  EXPECT_EQ(platform::PreferencesStore().GetString("PlayerName", ""), "Ada");
  EXPECT_TRUE(HasLineContaining(capture, "took 1 of 1 readable values"));
}

}  // namespace
