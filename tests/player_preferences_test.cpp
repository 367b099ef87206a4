/*
 * Checks how player preferences move between a key-value store and the snapshot that
 * PlayerPreferences serves for the rest of a run. Tests write through the save operations or
 * straight into the store, then act out a restart that drops the snapshot and reopens the file, so
 * that the next use has to load again. Snapshot, store and Game::FreshLaunch are shared by the
 * whole process, which is why they are set back around each test. A value put straight into the
 * store counts only if it is there before the snapshot is first loaded.
 */
#include "home/player_preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/game.h"
#include "platform/kv_store.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Fenzo::AIdifficulty;
using Fenzo::Game;
using Fenzo::PlayerPreferences;
using LocalData = PlayerPreferences::LocalData;
using StoredValue = std::variant<int32_t, std::string>;

// StoredKeys looks only at these names. A key that the preferences write but that is missing here
// would go unnoticed by the tests that compare the whole store.
const char* const kAllKeys[] = {
    "PlayerPic",  "PlayerName",     "AIName",   "AIPic",      "AIGender", "Difficulty", "SfxState",
    "SoundState", "LastResetToken", "EasyWins", "MediumWins", "HardWins", "TotalPlayed"};

class PlayerPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::ResetForTests();
    PlayerPreferences::ForgetSnapshot();
    platform::UsePreferencesFileForTests(file);
  }
  // Runs before the members are destroyed, so the process-wide store is moved off the file while
  // the scratch folder still exists.
  void TearDown() override {
    PlayerPreferences::ForgetSnapshot();
    platform::UseInMemoryPreferences();
    Game::ResetForTests();
  }

  // As if the game had ended and started again: the snapshot is gone and the store reopened.
  void NewProcess() {
    PlayerPreferences::ForgetSnapshot();
    platform::UsePreferencesFileForTests(file);
    // This also lowers FreshLaunch. The preferences raise that flag but do not lower it, so
    // without the reset a case with a profile would still see the flag left by an earlier case
    // without one.
    Game::ResetForTests();
  }

  static platform::KeyValueStore& Store() { return platform::PreferencesStore(); }

  // Every key present in the store, with its value.
  static std::map<std::string, StoredValue> StoredKeys() {
    std::map<std::string, StoredValue> stored;
    for (const char* key : kAllKeys) {
      if (!Store().HasKey(key)) continue;
      // The key is known to be present, so getting the fallback back means that its value is not
      // text and has to be read as a number. Difficulty stored as 2 gives "\x01" here and then
      // GetInt gives 2. A test must therefore not store "\x01" itself as text.
      const std::string text = Store().GetString(key, "\x01");
      if (text != "\x01") {
        stored[key] = text;
      } else {
        stored[key] = Store().GetInt(key, 0);
      }
    }
    return stored;
  }

  // Declared before file, whose initialiser uses it: members are initialised in the order of their
  // declaration.
  test_support::ScratchDir dir;
  fs::path file = dir / "preferences.db";
};

// The values a store without any keys loads as. The erase test uses it too, after putting back the
// one field it had saved.
void ExpectDefaults(const LocalData& data) {
  EXPECT_EQ(data.PlayerPictureIndex, 0);
  EXPECT_EQ(data.AIPictureIndex, 0);
  EXPECT_EQ(data.LocalPlayerName, "");
  EXPECT_EQ(data.AIName, "");
  EXPECT_EQ(data.AIGender, "");
  EXPECT_EQ(data.AIdifficulty, AIdifficulty::Easy);
  EXPECT_FALSE(data.PlaySfx);
  EXPECT_FALSE(data.PlaySound);
  EXPECT_EQ(data.LastResetToken, 0);
  EXPECT_EQ(data.EasyWins, 0);
  EXPECT_EQ(data.MediumWins, 0);
  EXPECT_EQ(data.HardWins, 0);
  EXPECT_EQ(data.TotalPlayed, 0);
}

TEST_F(PlayerPreferencesTest, NothingStoredGivesDefaultsAndAFreshLaunch) {
  ExpectDefaults(PlayerPreferences::PlayerStats());
  EXPECT_FALSE(Game::FreshLaunch);
  // Loading the snapshot left the flag down; asking IsFreshLaunch is what raises it, so the order
  // of these three checks matters.
  EXPECT_TRUE(PlayerPreferences::IsFreshLaunch());
  EXPECT_TRUE(Game::FreshLaunch);
  EXPECT_FALSE(PlayerPreferences::CanResetData());
  EXPECT_FALSE(PlayerPreferences::CanForceResetData());
}

// One save operation with its effects. The functions are plain pointers, so the lambdas given for
// them cannot capture anything. In stored the type counts as well as the value: a number written
// as text would not compare equal.
struct SaveCase {
  const char* name;
  void (*save)();
  std::map<std::string, StoredValue> stored;  // exactly the keys the save writes
  void (*expectSnapshot)(const LocalData&);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SaveCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerPreferencesSaveTest : public PlayerPreferencesTest,
                                  public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PlayerPreferencesSaveTest, WritesItsKeysAndSnapshotAndReadsBackInANewProcess) {
  const SaveCase& c = GetParam();
  // Loads the snapshot before the save. The first check of the snapshot then proves that the save
  // updated it in memory, and the one after NewProcess that the same values can be read back from
  // the file.
  PlayerPreferences::PlayerStats();
  c.save();
  EXPECT_EQ(StoredKeys(), c.stored);
  c.expectSnapshot(PlayerPreferences::PlayerStats());
  NewProcess();
  c.expectSnapshot(PlayerPreferences::PlayerStats());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PlayerPreferencesSaveTest,
    ::testing::Values(
        SaveCase{"LocalPlayerProfile",
                 [] { PlayerPreferences::SaveLocalPlayerProfile("  Ann Lee ", 4); },
                 {{"PlayerName", std::string("  Ann Lee ")}, {"PlayerPic", 4}},
                 [](const LocalData& d) {
                   // The spaces around the name have to survive: it is neither trimmed on saving
                   // nor on loading.
                   EXPECT_EQ(d.LocalPlayerName, "  Ann Lee ");
                   EXPECT_EQ(d.PlayerPictureIndex, 4);
                 }},
        SaveCase{"AIProfile",
                 [] { PlayerPreferences::SaveAIProfile("Zo\xC3\xAB", "Female", 2); },
                 {{"AIName", std::string("Zo\xC3\xAB")},
                  {"AIGender", std::string("Female")},
                  {"AIPic", 2}},
                 [](const LocalData& d) {
                   // The last letter takes two bytes in UTF-8, and both must come back unchanged.
                   EXPECT_EQ(d.AIName, "Zo\xC3\xAB");
                   EXPECT_EQ(d.AIGender, "Female");
                   EXPECT_EQ(d.AIPictureIndex, 2);
                 }},
        SaveCase{"PlayerScore",
                 [] { PlayerPreferences::SavePlayerScore(3, 1, 0, 7); },
                 {{"EasyWins", 3}, {"MediumWins", 1}, {"HardWins", 0}, {"TotalPlayed", 7}},
                 [](const LocalData& d) {
                   EXPECT_EQ(d.EasyWins, 3);
                   EXPECT_EQ(d.MediumWins, 1);
                   // The zero is expected in the store as well: a count of 0 is written like any
                   // other and not left out.
                   EXPECT_EQ(d.HardWins, 0);
                   EXPECT_EQ(d.TotalPlayed, 7);
                 }},
        SaveCase{"Difficulty",
                 [] { PlayerPreferences::SaveAIDifficultyStatus(AIdifficulty::Hard); },
                 {{"Difficulty", 2}},
                 [](const LocalData& d) { EXPECT_EQ(d.AIdifficulty, AIdifficulty::Hard); }},
        SaveCase{"ResetToken",
                 [] { PlayerPreferences::SaveLastResetToken(); },
                 {{"LastResetToken", 9}},
                 [](const LocalData& d) { EXPECT_EQ(d.LastResetToken, 9); }},
        SaveCase{"MusicSwitchOn",
                 [] { PlayerPreferences::SaveSFXStatus(true); },
                 {{"SfxState", 1}},
                 [](const LocalData& d) {
                   EXPECT_TRUE(d.PlaySfx);
                   // The two switches are independent. Saving this one leaves the other off and
                   // its key absent from the store.
                   EXPECT_FALSE(d.PlaySound);
                 }},
        SaveCase{"MusicSwitchOff",
                 [] { PlayerPreferences::SaveSFXStatus(false); },
                 {{"SfxState", 0}},
                 [](const LocalData& d) { EXPECT_FALSE(d.PlaySfx); }},
        SaveCase{"EffectsSwitchOn",
                 [] { PlayerPreferences::SaveSoundStatus(true); },
                 {{"SoundState", 1}},
                 [](const LocalData& d) {
                   EXPECT_TRUE(d.PlaySound);
                   EXPECT_FALSE(d.PlaySfx);
                 }},
        SaveCase{"EffectsSwitchOff",
                 [] { PlayerPreferences::SaveSoundStatus(false); },
                 {{"SoundState", 0}},
                 [](const LocalData& d) { EXPECT_FALSE(d.PlaySound); }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(PlayerPreferencesTest, LoadsEveryStoredValueOnFirstUse) {
  Store().SetInt("PlayerPic", 5);
  Store().SetString("PlayerName", "Ann");
  Store().SetString("AIName", "Bo");
  Store().SetInt("AIPic", 3);
  Store().SetString("AIGender", "Male");
  Store().SetInt("Difficulty", 1);
  Store().SetInt("SfxState", 1);
  Store().SetInt("SoundState", 0);
  Store().SetInt("LastResetToken", 9);
  Store().SetInt("EasyWins", 10);
  Store().SetInt("MediumWins", 20);
  Store().SetInt("HardWins", 30);
  Store().SetInt("TotalPlayed", 70);

  // The first use since SetUp dropped the snapshot, so it reads what was just written. The
  // pictures, token and scores all have different values, which shows up a key loaded into the
  // wrong field.
  const LocalData d = PlayerPreferences::PlayerStats();
  EXPECT_EQ(d.PlayerPictureIndex, 5);
  EXPECT_EQ(d.LocalPlayerName, "Ann");
  EXPECT_EQ(d.AIName, "Bo");
  EXPECT_EQ(d.AIPictureIndex, 3);
  EXPECT_EQ(d.AIGender, "Male");
  EXPECT_EQ(d.AIdifficulty, AIdifficulty::Medium);
  EXPECT_TRUE(d.PlaySfx);
  EXPECT_FALSE(d.PlaySound);
  EXPECT_EQ(d.LastResetToken, 9);
  EXPECT_EQ(d.EasyWins, 10);
  EXPECT_EQ(d.MediumWins, 20);
  EXPECT_EQ(d.HardWins, 30);
  EXPECT_EQ(d.TotalPlayed, 70);
}

TEST_F(PlayerPreferencesTest, AnyNonZeroSwitchValueReadsAsOn) {
  const struct {
    int32_t stored;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}, {INT32_MIN, true}};
  for (const auto& c : cases) {
    // Written straight into the store because the save operations take a bool and cannot produce
    // values such as 2 or -1. The negative cases rule out a test for "greater than zero".
    Store().SetInt("SfxState", c.stored);
    Store().SetInt("SoundState", c.stored);
    // Needed in each round, or the snapshot of the round before would be served again.
    NewProcess();
    EXPECT_EQ(PlayerPreferences::PlayerStats().PlaySfx, c.on) << c.stored;
    EXPECT_EQ(PlayerPreferences::PlayerStats().PlaySound, c.on) << c.stored;
  }
}

TEST_F(PlayerPreferencesTest, ReadsTheStoreOnceAndServesCopies) {
  Store().SetInt("EasyWins", 1);
  LocalData copy = PlayerPreferences::PlayerStats();
  copy.EasyWins = 99;
  copy.LocalPlayerName = "changed";
  // Written behind its back: the snapshot is never read again.
  Store().SetInt("EasyWins", 2);
  // The answer is 1, the value at first load: neither the 99 put into the caller's copy nor the 2
  // written to the store later.
  EXPECT_EQ(PlayerPreferences::PlayerStats().EasyWins, 1);
  EXPECT_EQ(PlayerPreferences::PlayerStats().LocalPlayerName, "");
}

// Whatever operation comes first, the snapshot is read before it runs.
TEST_F(PlayerPreferencesTest, EveryOperationLoadsTheSnapshotFirst) {
  // EraseAll shows most clearly why the order matters: if it emptied the store before the snapshot
  // was read, the name and the 12 would be lost.
  const struct {
    const char* name;
    void (*firstUse)();
  } cases[] = {
      {"EraseAll", [] { PlayerPreferences::EraseAll(); }},
      {"IsFreshLaunch", [] { PlayerPreferences::IsFreshLaunch(); }},
      {"CanResetData", [] { PlayerPreferences::CanResetData(); }},
      {"CanForceResetData", [] { PlayerPreferences::CanForceResetData(); }},
      {"SaveSFXStatus", [] { PlayerPreferences::SaveSFXStatus(true); }},
      {"SaveAIDifficultyStatus",
       [] { PlayerPreferences::SaveAIDifficultyStatus(AIdifficulty::Hard); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored again in every round, since the EraseAll case removes both keys and each round ends
    // with TotalPlayed at 13.
    Store().SetString("PlayerName", "Ann");
    Store().SetInt("TotalPlayed", 12);
    NewProcess();
    c.firstUse();
    Store().SetInt("TotalPlayed", 13);  // too late: the snapshot already holds 12
    const LocalData d = PlayerPreferences::PlayerStats();
    EXPECT_EQ(d.LocalPlayerName, "Ann");
    EXPECT_EQ(d.TotalPlayed, 12);
  }
}

// Data can be reset when a profile exists and its token is below 9, a missing token counting as
// lower. With "Ann" stored, token 8 gives true and token 9 gives false; without a name even token
// 3 gives false.
TEST_F(PlayerPreferencesTest, ResetTokenRule) {
  const struct {
    const char* name;
    std::optional<std::string> playerName;
    std::optional<int32_t> token;
    bool canReset;
  } cases[] = {
      {"no profile, no token", std::nullopt, std::nullopt, false},
      {"no profile, old token", std::nullopt, 3, false},
      {"profile, no token", "Ann", std::nullopt, true},
      {"profile, token 0", "Ann", 0, true},
      {"profile, token 8", "Ann", 8, true},
      {"profile, negative token", "Ann", -5, true},
      {"profile, token 9", "Ann", 9, false},
      {"profile, token 10", "Ann", 10, false},
      {"profile, token far above", "Ann", INT32_MAX, false},
      {"empty name is a profile", "", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case without a name or token writes no such key, so those of the case before have to be
    // removed first.
    Store().DeleteAll();
    if (c.playerName) Store().SetString("PlayerName", *c.playerName);
    if (c.token) Store().SetInt("LastResetToken", *c.token);
    NewProcess();
    EXPECT_EQ(PlayerPreferences::CanResetData(), c.canReset);
    // CanResetData is the only operation called since the flag was lowered, so that call too has
    // to raise it when there is no profile.
    EXPECT_EQ(Game::FreshLaunch, !c.playerName.has_value());
    EXPECT_TRUE(Store().HasKey("PlayerName") == c.playerName.has_value()) << "nothing erased";
  }
}

TEST_F(PlayerPreferencesTest, AnEmptyStoredNameStillCountsAsAProfile) {
  Store().SetString("PlayerName", "");
  EXPECT_FALSE(PlayerPreferences::IsFreshLaunch());
  EXPECT_FALSE(Game::FreshLaunch);
}

TEST_F(PlayerPreferencesTest, IsFreshLaunchNeverLowersTheFlag) {
  PlayerPreferences::SaveLocalPlayerProfile("Ann", 1);
  Game::FreshLaunch = true;
  // The answer and the flag can differ: the answer follows the stored profile, while a flag that
  // is already up stays up.
  EXPECT_FALSE(PlayerPreferences::IsFreshLaunch());
  EXPECT_TRUE(Game::FreshLaunch);
}

TEST_F(PlayerPreferencesTest, ProfileFromAnOlderTokenIsErasedOnceThenStartsAsFirstLaunch) {
  Store().SetString("PlayerName", "Ann");
  Store().SetInt("EasyWins", 4);
  NewProcess();
  // The home screen's start-up, as it uses these operations.
  ASSERT_TRUE(PlayerPreferences::CanResetData());
  PlayerPreferences::EraseAll();
  EXPECT_TRUE(PlayerPreferences::IsFreshLaunch());
  // Comes after the erase, which would otherwise remove the token again. With 9 stored next to the
  // new profile, the following start finds nothing to reset and does not erase a second time.
  PlayerPreferences::SaveLastResetToken();
  PlayerPreferences::SaveLocalPlayerProfile("Ann", 2);

  NewProcess();
  EXPECT_FALSE(PlayerPreferences::CanResetData());
  EXPECT_FALSE(Game::FreshLaunch);
  EXPECT_EQ(PlayerPreferences::PlayerStats().EasyWins, 0);
}

TEST_F(PlayerPreferencesTest, EraseAllEmptiesTheStoreButNotTheSnapshot) {
  PlayerPreferences::SaveLocalPlayerProfile("Ann", 4);
  PlayerPreferences::SaveAIProfile("Bo", "Male", 1);
  PlayerPreferences::SavePlayerScore(3, 1, 0, 7);
  PlayerPreferences::SaveSFXStatus(true);
  PlayerPreferences::SaveLastResetToken();

  PlayerPreferences::EraseAll();
  EXPECT_TRUE(StoredKeys().empty());
  // The answer comes from the store, not from the snapshot, which still holds the name "Ann" as
  // the next checks show.
  EXPECT_TRUE(PlayerPreferences::IsFreshLaunch());
  LocalData d = PlayerPreferences::PlayerStats();
  EXPECT_EQ(d.LocalPlayerName, "Ann");
  EXPECT_EQ(d.AIName, "Bo");
  EXPECT_EQ(d.EasyWins, 3);
  EXPECT_TRUE(d.PlaySfx);
  EXPECT_EQ(d.LastResetToken, 9);

  // A group saved after the erase is stored again; the others stay only in the snapshot.
  PlayerPreferences::SaveAIDifficultyStatus(AIdifficulty::Medium);
  EXPECT_EQ(StoredKeys(), (std::map<std::string, StoredValue>{{"Difficulty", 1}}));
  EXPECT_EQ(PlayerPreferences::PlayerStats().TotalPlayed, 7);

  NewProcess();
  d = PlayerPreferences::PlayerStats();
  EXPECT_EQ(d.AIdifficulty, AIdifficulty::Medium);
  // Difficulty is the one value saved after the erase. Setting it back in this copy lets the rest
  // be compared with the defaults in one call.
  d.AIdifficulty = AIdifficulty::Easy;
  ExpectDefaults(d);
}

// As the store of an earlier version could be moved aside on a passing fault: the start that
// finds a store without a profile takes back what the newest kept copy still holds.
TEST_F(PlayerPreferencesTest, AStoreWithoutAProfileTakesBackTheKeptCopy) {
  // Leaves the store with a key but without a profile, so the copy must be merged into existing
  // data and not merely fill an empty store.
  PlayerPreferences::SaveAIDifficultyStatus(AIdifficulty::Hard);  // a run without a profile
  ASSERT_TRUE(PlayerPreferences::IsFreshLaunch());
  platform::UseInMemoryPreferences();
  {
    platform::KeyValueStore old = platform::KeyValueStore::Open(dir / "old.db");
    old.SetAll({{"PlayerName", std::string_view("Ann")}, {"PlayerPic", 4}, {"TotalPlayed", 7}});
  }
  // The name matters: the kept copy is found next to the store under the store's own file name
  // followed by ".damaged-" and a time. The block above has ended by now, so the old store is gone
  // before its file is renamed.
  fs::rename(dir / "old.db", dir / "preferences.db.damaged-20240101T000000Z");

  NewProcess();
  LocalData d = PlayerPreferences::PlayerStats();
  EXPECT_EQ(d.LocalPlayerName, "Ann");
  EXPECT_EQ(d.PlayerPictureIndex, 4);
  EXPECT_EQ(d.TotalPlayed, 7);
  EXPECT_EQ(d.AIdifficulty, AIdifficulty::Hard);  // what was saved since stays
  EXPECT_FALSE(PlayerPreferences::IsFreshLaunch());
  // The copy stays on disk under a new name with the same time, and so is no longer picked up by
  // later starts.
  EXPECT_TRUE(fs::exists(dir / "preferences.db.recovered-20240101T000000Z"));

  // Read once: a profile erased later does not come back from it.
  PlayerPreferences::EraseAllAndSaveLastResetToken();
  NewProcess();
  EXPECT_TRUE(PlayerPreferences::IsFreshLaunch());
  EXPECT_EQ(StoredKeys(), (std::map<std::string, StoredValue>{{"LastResetToken", 9}}));
}

TEST_F(PlayerPreferencesTest, SavesSayWhetherTheyReachedTheStore) {
  PlayerPreferences::SaveSFXStatus(true);
  EXPECT_TRUE(PlayerPreferences::LastSaveReachedStore());
  EXPECT_FALSE(PlayerPreferences::ProgressWillNotBeKept());

  // Runs that keep nothing by choice (headless) have nothing to warn about.
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
  PlayerPreferences::SaveSFXStatus(true);
  EXPECT_FALSE(PlayerPreferences::LastSaveReachedStore());
  EXPECT_FALSE(PlayerPreferences::ProgressWillNotBeKept());

  // A store that cannot be a file this run: saves still serve the run, and it says so.
  fs::remove(file);
  fs::create_directories(dir / "blocked");
  platform::UsePreferencesFileForTests(dir / "blocked" / "x" / "preferences.db");
  // An ordinary file takes the place of the folder that should hold the store, before the save
  // below uses the preferences again. The path can then not be created.
  std::ofstream(dir / "blocked" / "x") << "a file where the folder should be";
  PlayerPreferences::ForgetSnapshot();
  PlayerPreferences::SaveLocalPlayerProfile("Bo", 2);
  EXPECT_FALSE(PlayerPreferences::LastSaveReachedStore());
  EXPECT_TRUE(PlayerPreferences::ProgressWillNotBeKept());
  EXPECT_EQ(PlayerPreferences::PlayerStats().LocalPlayerName, "Bo");
  // The profile counts as present although it did not reach a file: for the rest of the run the
  // answer agrees with what was saved.
  EXPECT_FALSE(PlayerPreferences::IsFreshLaunch());
}

// A real second process of the game, reading what this one stored.
TEST_F(PlayerPreferencesTest, ANewProcessReadsTheSavedValues) {
  PlayerPreferences::SaveLocalPlayerProfile("Ann", 4);
  PlayerPreferences::SavePlayerScore(3, 1, 0, 7);
  PlayerPreferences::SaveSoundStatus(true);
  // The store is this process's while it is open (a second copy of the game would run without
  // it): let it go, as the game does when it ends.
  platform::UsePreferencesFileForTests(file);

  const test_support::ChildResult result =
      test_support::RunChild({FENZO_TOOL_PREFERENCES_DUMP, file.string()});
  ASSERT_EQ(result.exitCode, 0);
  // Keys that were not saved are printed with their defaults, such as AIdifficulty=0 for Easy. The
  // child shares no memory with this test, so "Ann" and the scores can only have come from the
  // file.
  EXPECT_EQ(result.output,
            "PlayerPictureIndex=4\nAIPictureIndex=0\nLocalPlayerName=Ann\nAIName=\nAIGender=\n"
            "AIdifficulty=0\nPlaySfx=0\nPlaySound=1\nLastResetToken=0\nEasyWins=3\n"
            "MediumWins=1\nHardWins=0\nTotalPlayed=7\nIsFreshLaunch=0\n");

  // This process's snapshot keeps its values after an erase, but the child sees only the emptied
  // file and reports defaults and a fresh launch. The file is let go once more so that the child
  // can open it.
  PlayerPreferences::EraseAll();
  platform::UsePreferencesFileForTests(file);
  const test_support::ChildResult erased =
      test_support::RunChild({FENZO_TOOL_PREFERENCES_DUMP, file.string()});
  ASSERT_EQ(erased.exitCode, 0);
  EXPECT_EQ(erased.output,
            "PlayerPictureIndex=0\nAIPictureIndex=0\nLocalPlayerName=\nAIName=\nAIGender=\n"
            "AIdifficulty=0\nPlaySfx=0\nPlaySound=0\nLastResetToken=0\nEasyWins=0\n"
            "MediumWins=0\nHardWins=0\nTotalPlayed=0\nIsFreshLaunch=1\n");
}

}  // namespace
