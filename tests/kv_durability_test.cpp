// A writer process is killed at random moments; every restart must find each value whole, one
// that was really written, and no older than the last write the writer reported done.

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

}  // namespace
