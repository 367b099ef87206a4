// The profile made at the first launch, on the real home screen, against the real store file in
// the per-user data folder: it survives the game being killed right after it was saved, and a
// store file found damaged at the next start is kept aside while the player is asked for a new
// profile. Each run of the game is a process of its own (tests/tools/home_session.cpp), ended
// with SIGKILL after the first launch: no orderly shutdown closes or flushes anything.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChildTimeoutMs = 20000;

// What one run printed: its "key=value" lines and its log.
struct Seen {
  std::map<std::string, std::string> values;
  std::vector<std::string> log;
  bool finished = false;  // its last line came ("saved" or "end")

  std::string operator[](const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? "<not printed>" : found->second;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : log) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

Seen Parse(const std::string& output, const std::string& lastLine) {
  Seen seen;
  size_t start = 0;
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    if (line == lastLine) {
      seen.finished = true;
      break;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "log") {
      seen.log.push_back(value);
    } else {
      seen.values[key] = value;
    }
  }
  return seen;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The avatar catalogue as the game ships it.
nlohmann::json Catalogue() {
  auto text = platform::assets::Read("avatars.json");
  if (!text) throw std::runtime_error("assets/avatars.json cannot be read");
  return nlohmann::json::parse(*text);
}

class HomeProfileSurvivalTest : public ::testing::Test {
 protected:
  // SDL's preference folder of the game under the scratch folder.
  fs::path Folder() const { return dir_ / "FenzoStudio" / "Fenzo"; }
  fs::path StoreFile() const { return Folder() / "preferences.db"; }

  // The first launch as a player goes through it: "zoë" typed, avatar 3, Hard; the game is
  // killed the moment the difficulty is saved.
  Seen FirstLaunchThenKill() {
    test_support::ChildProcess child =
        test_support::StartChild({FENZO_TOOL_HOME_SESSION, "first-launch", "zoë", "3", "Hard"});
    EXPECT_GT(child.pid, 0);
    if (child.pid <= 0) return {};
    std::string output;
    while (output.find("\nsaved\n") == std::string::npos &&
           test_support::ReadSome(child.output, output, kChildTimeoutMs)) {
    }
    ::kill(child.pid, SIGKILL);
    const int status = test_support::FinishChild(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the first run ended by itself, status " << status << ":\n"
        << output;
    Seen seen = Parse(output, "saved");
    EXPECT_TRUE(seen.finished) << "the first launch did not get through:\n" << output;
    return seen;
  }

  // A new start of the game: what the home screen shows once the start-up is over.
  Seen Start() {
    test_support::ChildResult run = test_support::RunChild({FENZO_TOOL_HOME_SESSION, "look"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Seen seen = Parse(run.output, "end");
    EXPECT_TRUE(seen.finished) << run.output;
    return seen;
  }

  // The names in the preference folder that start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  test_support::ScratchDir dir_;
  test_support::ScopedEnv dataHome_{"XDG_DATA_HOME", dir_.Path().string()};
};

TEST_F(HomeProfileSurvivalTest, ProfileSavedAtTheFirstLaunchSurvivesAKill) {
  const nlohmann::json catalogue = Catalogue();
  const std::string avatar3 = catalogue["avatarSprites"][3];

  const Seen first = FirstLaunchThenKill();
  ASSERT_TRUE(first.finished);
  // What was saved, before the kill.
  EXPECT_EQ(first["storeFile"], StoreFile().string());
  EXPECT_EQ(first["name"], "Zoë");
  EXPECT_EQ(first["avatar"], avatar3);
  EXPECT_EQ(first["difficulty"], "Hard");
  EXPECT_EQ(first["freshLaunch"], "0");

  const Seen next = Start();
  ASSERT_TRUE(next.finished);
  EXPECT_EQ(next["storeFile"], StoreFile().string());
  EXPECT_EQ(next["progressKept"], "1");
  // The home screen shows the profile, with no dialog over it.
  EXPECT_EQ(next["name"], "Zoë");
  EXPECT_EQ(next["nameShown"], "1");
  EXPECT_EQ(next["avatar"], avatar3);
  EXPECT_EQ(next["profileButton"], "1");
  EXPECT_EQ(next["profileDialog"], "0");
  EXPECT_EQ(next["difficultyDialog"], "0");
  EXPECT_EQ(next["dialog"], "None");
  EXPECT_EQ(next["freshLaunch"], "0");
  // The profile dialog would open with the saved name and avatar.
  EXPECT_EQ(next["nameField"], "Zoë");
  EXPECT_EQ(next["preview"], avatar3);
  EXPECT_EQ(next["difficulty"], "Hard");
  EXPECT_EQ(next["storedDifficulty"], "2");
  // The same opponent as before the kill, not a new one.
  const std::string gender = first["storedOpponentGender"];
  ASSERT_TRUE(gender == "Female" || gender == "Male") << gender;
  EXPECT_EQ(next["storedOpponentName"], first["storedOpponentName"]);
  EXPECT_EQ(next["storedOpponentGender"], gender);
  EXPECT_EQ(next["storedOpponentPic"], first["storedOpponentPic"]);
  const std::string opponentPicture =
      catalogue["AI" + gender + "Avatars"][std::stoi(first["storedOpponentPic"])];
  EXPECT_EQ(first["opponentAvatar"], opponentPicture);
  EXPECT_EQ(next["opponentAvatar"], opponentPicture);
  EXPECT_FALSE(next.Logged("choosing a new one"));
  // Nothing was taken for damaged.
  EXPECT_TRUE(FilesStartingWith("preferences.db.damaged-").empty());
}

struct Damage {
  const char* name;
  bool toTheLog;  // the write-ahead log beside the file is damaged, not the file
  // Turns the bytes into the damaged ones.
  std::string (*apply)(const std::string& bytes);
  const char* reason;  // as the store logs it
};

std::string Garbage(const std::string& bytes) {
  std::mt19937 random(7);
  std::string garbage(bytes.size(), '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  return garbage;
}

// The header is whole; the pages after it are gone.
std::string CutShort(const std::string& bytes) {
  return bytes.substr(0, 100);
}

std::string Empty(const std::string&) {
  return "";
}

// The log's header is written over: the log no longer says which pages it holds.
std::string GarbledHeader(const std::string& bytes) {
  return Garbage(bytes.substr(0, 32)) + bytes.substr(32);
}

const Damage kDamages[] = {
    {"Garbage", false, Garbage, "it is not a database"},
    {"CutShort", false, CutShort, "the file is truncated"},
    {"Empty", false, Empty, "the file is empty"},
    {"GarbledLog", true, GarbledHeader, "its log is damaged"},
};

class DamagedStoreAtStartTest : public HomeProfileSurvivalTest,
                                public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreAtStartTest, StartsAFirstLaunchAndKeepsTheDamagedFileAside) {
  const Damage& damage = GetParam();
  ASSERT_TRUE(FirstLaunchThenKill().finished);
  // The kill leaves the saves in the write-ahead log beside the file; that log belongs to the
  // damaged file and must stay with it.
  const fs::path logFile = fs::path(StoreFile()) += "-wal";
  std::string file = ReadBytes(StoreFile());
  std::string log = ReadBytes(logFile);
  ASSERT_GT(log.size(), 32u);
  std::string& damaged = damage.toTheLog ? log : file;
  damaged = damage.apply(damaged);
  WriteBytes(damage.toTheLog ? logFile : StoreFile(), damaged);

  const Seen next = Start();
  ASSERT_TRUE(next.finished);
  // The first-launch form of the profile dialog: nothing to close it with, no profile button,
  // the save button centred, an empty name and the first avatar.
  EXPECT_EQ(next["freshLaunch"], "1");
  EXPECT_EQ(next["profileDialog"], "1");
  EXPECT_EQ(next["profileBack"], "0");
  EXPECT_EQ(next["profileButton"], "0");
  EXPECT_EQ(next["profileSaveX"], "0.000000");
  EXPECT_EQ(next["nameField"], "");
  EXPECT_EQ(next["preview"], std::string(Catalogue()["avatarSprites"][0]));
  EXPECT_EQ(next["storedName"], "");
  EXPECT_EQ(next["difficulty"], "Easy");
  // A new store in the damaged one's place keeps what is saved from now on.
  EXPECT_EQ(next["progressKept"], "1");
  EXPECT_TRUE(fs::is_regular_file(StoreFile()));

  // The damaged file kept beside it exactly as it was found, its log with it.
  const std::vector<std::string> kept = FilesStartingWith("preferences.db.damaged-");
  ASSERT_EQ(kept.size(), 2u) << "expected the file and its log";
  const fs::path keptFile = Folder() / (kept[0].size() < kept[1].size() ? kept[0] : kept[1]);
  EXPECT_EQ(ReadBytes(keptFile), file);
  EXPECT_EQ(ReadBytes(fs::path(keptFile) += "-wal"), log);
  EXPECT_TRUE(next.Logged("is damaged (" + std::string(damage.reason) + "); kept it as " +
                          keptFile.string()))
      << "the store did not say why it set the file aside";
  // Nothing could be read back from it (the kill left every save in the log), so it was not
  // renamed as recovered.
  EXPECT_TRUE(FilesStartingWith("preferences.db.recovered-").empty());
}

TEST_F(HomeProfileSurvivalTest, ProfileComesBackWhenOnlyTheLogBesideTheFileIsGarbled) {
  ASSERT_TRUE(FirstLaunchThenKill().finished);
  // An orderly run moves the saves from the log into the file and removes the log.
  ASSERT_EQ(Start()["name"], "Zoë");
  const fs::path logFile = fs::path(StoreFile()) += "-wal";
  ASSERT_FALSE(fs::exists(logFile));
  WriteBytes(logFile, Garbage(std::string(4152, '\0')));

  const Seen next = Start();
  ASSERT_TRUE(next.finished);
  EXPECT_EQ(next["freshLaunch"], "0");
  EXPECT_EQ(next["profileDialog"], "0");
  EXPECT_EQ(next["name"], "Zoë");
  EXPECT_EQ(next["avatar"], std::string(Catalogue()["avatarSprites"][3]));
  EXPECT_EQ(next["difficulty"], "Hard");
  EXPECT_TRUE(next.Logged("is damaged (its log is damaged)"));
  // Read back from the kept copy, which stays with its garbled log under its new name.
  const std::vector<std::string> recovered = FilesStartingWith("preferences.db.recovered-");
  ASSERT_EQ(recovered.size(), 2u);
  EXPECT_TRUE(FilesStartingWith("preferences.db.damaged-").empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreAtStartTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
