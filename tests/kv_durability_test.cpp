// A writer process is killed at random moments; every restart must find each value whole, one
// that was really written, and no older than the last write the writer reported done; and each
// group of preferences saved together either wholly there or wholly not.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/kv_store.h"
#include "platform/random.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"
#include "tools/kv_writer_protocol.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;

constexpr int kKills = 200;
constexpr int kChildTimeoutMs = 20000;

// The write numbers in `text`, complete lines only; the rest stays in `text`.
std::vector<int32_t> TakeReports(std::string& text) {
  std::vector<int32_t> numbers;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    numbers.push_back(std::stoi(text.substr(start, end - start)));
  }
  text.erase(0, start);
  return numbers;
}

TEST(KeyValueDurabilityTest, KilledWriterNeverLosesOrTearsAnAcknowledgedWrite) {
  test_support::ScratchDir dir;
  const fs::path file = dir / "preferences.db";
  const uint64_t seed = platform::random::NewSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  platform::random::Generator random(seed);

  std::set<int32_t> mayBeWritten;         // reported, or possibly under way when killed
  std::map<std::string, int32_t> latest;  // per key, the last write reported done
  int32_t next = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill #" + std::to_string(kill));
    ChildProcess child =
        test_support::StartChild({FENZO_TOOL_KV_WRITER, file.string(), std::to_string(next)});
    ASSERT_GT(child.pid, 0);

    // Let it report a random number of writes (none: killed while it starts up), then kill it
    // a random few microseconds later, mid-write or between writes.
    const int wanted = random.Next(0, 9);
    std::string pending;
    std::vector<int32_t> reported;
    while (static_cast<int>(reported.size()) < wanted) {
      ASSERT_TRUE(test_support::ReadSome(child.output, pending, kChildTimeoutMs))
          << "the writer stopped reporting";
      for (int32_t n : TakeReports(pending)) reported.push_back(n);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random.Next(0, 1500)));
    ::kill(child.pid, SIGKILL);
    while (test_support::ReadSome(child.output, pending, kChildTimeoutMs)) {
    }
    for (int32_t n : TakeReports(pending)) reported.push_back(n);
    const int status = test_support::FinishChild(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

    for (size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], next + static_cast<int32_t>(i)) << "reports out of order";
      mayBeWritten.insert(reported[i]);
      latest[kv_writer::KeyFor(reported[i])] = reported[i];
    }
    const int32_t underWay = next + static_cast<int32_t>(reported.size());
    mayBeWritten.insert(underWay);
    next = underWay + 1;

    platform::KeyValueStore store = platform::KeyValueStore::Open(file);
    ASSERT_FALSE(store.IsInMemory());
    for (int32_t slot = 0; slot < kv_writer::kKeyCount; ++slot) {
      const std::string key = kv_writer::KeyFor(slot);
      SCOPED_TRACE(key);
      const auto acknowledged = latest.find(key);
      if (!store.HasKey(key)) {
        EXPECT_EQ(acknowledged, latest.end()) << "lost write " << acknowledged->second;
        continue;
      }
      const int32_t found = kv_writer::IsIntWrite(slot)
                                ? store.GetInt(key, -1)
                                : kv_writer::WriteNumberOf(store.GetString(key, ""));
      ASSERT_GE(found, 0) << "torn or wrong-kind value";
      EXPECT_EQ(kv_writer::KeyFor(found), key) << found;
      EXPECT_TRUE(mayBeWritten.count(found)) << found << " was never written";
      if (acknowledged != latest.end()) {
        EXPECT_GE(found, acknowledged->second) << "acknowledged write lost";
      }
    }
  }
  // Never once taken for damaged.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
        << entry.path();
  }
  EXPECT_GT(latest.size(), 0u);
}

// What one group holds after round n of the preferences writer, or nothing for a group that
// is absent; -1 for a group that is there only in part or mixes rounds.
struct GroupRounds {
  int32_t token = -1, profile = -1, opponent = -1, counters = -1;
};

int32_t RoundOf(const std::string& text, const std::string& prefix) {
  if (text.rfind(prefix, 0) != 0) return -2;
  return static_cast<int32_t>(std::strtol(text.c_str() + prefix.size(), nullptr, 10));
}

// -1: absent; -2: torn or mixed; otherwise the round it came from.
GroupRounds ReadGroups(platform::KeyValueStore& store) {
  GroupRounds rounds;
  auto all = [&](std::initializer_list<const char*> keys) {
    int present = 0;
    for (const char* key : keys) present += store.HasKey(key) ? 1 : 0;
    return present == 0 ? 0 : present == static_cast<int>(keys.size()) ? 1 : -1;
  };
  auto group = [](int presence, int32_t round, bool consistent) {
    if (presence == 0) return int32_t{-1};
    return presence == 1 && consistent ? round : int32_t{-2};
  };
  rounds.token = group(all({"LastResetToken"}), 0, store.GetInt("LastResetToken", 0) == 9);

  const int32_t pic = store.GetInt("PlayerPic", -3);
  rounds.profile = group(all({"PlayerName", "PlayerPic"}), pic,
                         RoundOf(store.GetString("PlayerName", ""), "player ") == pic);

  const int32_t aiPic = store.GetInt("AIPic", -3);
  rounds.opponent = group(all({"AIName", "AIGender", "AIPic"}), aiPic,
                          RoundOf(store.GetString("AIName", ""), "opponent ") == aiPic &&
                              store.GetString("AIGender", "") == (aiPic % 2 ? "Male" : "Female"));

  const int32_t easy = store.GetInt("EasyWins", -3);
  rounds.counters =
      group(all({"EasyWins", "MediumWins", "HardWins", "TotalPlayed"}), easy,
            store.GetInt("MediumWins", 0) == easy + 1 && store.GetInt("HardWins", 0) == easy + 2 &&
                store.GetInt("TotalPlayed", 0) == easy + 3);
  return rounds;
}

TEST(KeyValueDurabilityTest, KilledPreferenceSavesNeverLeaveAGroupHalfWritten) {
  test_support::ScratchDir dir;
  const fs::path file = dir / "preferences.db";
  const uint64_t seed = platform::random::NewSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  platform::random::Generator random(seed);

  int32_t next = 0;
  int32_t acknowledged = -1;  // the last round the writer reported done
  int killedMidRound = 0;
  // On a busy machine the kills may all miss the middle of a round: a few more are made then,
  // so the test always shows a kill between groups.
  for (int kill = 0; kill < kKills || (killedMidRound == 0 && kill < 4 * kKills); ++kill) {
    SCOPED_TRACE("kill #" + std::to_string(kill));
    ChildProcess child = test_support::StartChild(
        {FENZO_TOOL_PREFERENCES_WRITER, file.string(), std::to_string(next)});
    ASSERT_GT(child.pid, 0);
    std::string pending;
    while (pending.find("ready\n") == std::string::npos) {
      ASSERT_TRUE(test_support::ReadSome(child.output, pending, kChildTimeoutMs))
          << "the writer did not start: " << pending;
    }
    // A round is four durable commits, a few milliseconds: kill somewhere in the first two.
    std::this_thread::sleep_for(std::chrono::microseconds(random.Next(0, 8000)));
    ::kill(child.pid, SIGKILL);
    while (test_support::ReadSome(child.output, pending, kChildTimeoutMs)) {
    }
    const int status = test_support::FinishChild(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    pending.erase(0, pending.find("ready\n") + 6);
    const std::vector<int32_t> reported = TakeReports(pending);
    if (!reported.empty()) acknowledged = reported.back();
    const int32_t underWay = next + static_cast<int32_t>(reported.size());
    next = underWay + 1;

    platform::KeyValueStore store = platform::KeyValueStore::Open(file);
    ASSERT_FALSE(store.IsInMemory());
    const GroupRounds rounds = ReadGroups(store);
    // Every group whole, from a round that was written; the token always with its erase.
    for (int32_t round : {rounds.profile, rounds.opponent, rounds.counters}) {
      ASSERT_NE(round, -2) << "a group is half written";
      if (round >= 0) {
        EXPECT_LE(round, underWay);
        EXPECT_GE(round, acknowledged);
      }
    }
    ASSERT_NE(rounds.token, -2);
    if (rounds.profile >= 0 || rounds.opponent >= 0 || rounds.counters >= 0) {
      EXPECT_EQ(rounds.token, 0) << "values without the token saved with their erase";
    }
    if (acknowledged >= 0) {
      // What follows a reported round starts with the next erase, which leaves the token.
      EXPECT_EQ(rounds.token, 0) << "an acknowledged round was lost";
    }
    // Groups of the round under way that landed before the kill, and ones that did not.
    if (rounds.profile >= 0 && rounds.counters != rounds.profile) ++killedMidRound;
  }
  // Kills did fall inside rounds, between their groups.
  EXPECT_GT(killedMidRound, 0);
  RecordProperty("killed_mid_round", killedMidRound);
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
        << entry.path();
  }
}

}  // namespace
