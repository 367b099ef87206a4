// What the stored preferences cost: the snapshot copy that every sound asks for, one durable
// write to the store on disk, and the end-of-match save of the four counters.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "home/player_preferences.h"
#include "platform/kv_store.h"
#include "platform/log.h"

namespace {

using Fenzo::PlayerPreferences;

void BM_PlayerStats(benchmark::State& state) {
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
  PlayerPreferences::SaveLocalPlayerProfile("Annabel", 3);
  PlayerPreferences::SaveAIProfile("Bartholomew", "Male", 5);
  PlayerPreferences::SavePlayerScore(12, 7, 2, 40);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPreferences::PlayerStats());
  }
  PlayerPreferences::ForgetSnapshot();
}
BENCHMARK(BM_PlayerStats);

// A scratch folder under the temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "fenzo-bench-XXXXXX").string();
    if (mkdtemp(folder.data())) path_ = folder;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_DurableSetInt(benchmark::State& state) {
  platform::log::SetEcho(false);
  ScratchFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot create a scratch folder");
    return;
  }
  platform::KeyValueStore store = platform::KeyValueStore::Open(folder.path() / "preferences.db");
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt("TotalPlayed", ++value);
  }
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

// The save at the end of every match, through the preferences into a store on disk.
void BM_DurableSavePlayerScore(benchmark::State& state) {
  platform::log::SetEcho(false);
  ScratchFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot create a scratch folder");
    return;
  }
  platform::UsePreferencesFileForTests(folder.path() / "preferences.db");
  PlayerPreferences::ForgetSnapshot();
  int32_t played = 0;
  for (auto _ : state) {
    ++played;
    PlayerPreferences::SavePlayerScore(played / 2, played / 3, played / 4, played);
  }
  PlayerPreferences::ForgetSnapshot();
  platform::UseInMemoryPreferences();
}
BENCHMARK(BM_DurableSavePlayerScore)->Unit(benchmark::kMicrosecond);

}  // namespace
