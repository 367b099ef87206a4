// What the stored preferences cost: the snapshot copy that every sound asks for, and one durable
// write to the store on disk.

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

void BM_DurableSetInt(benchmark::State& state) {
  platform::log::SetEcho(false);
  std::string folder = (std::filesystem::temp_directory_path() / "fenzo-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("cannot create a scratch folder");
    return;
  }
  {
    platform::KeyValueStore store =
        platform::KeyValueStore::Open(std::filesystem::path(folder) / "preferences.db");
    int32_t value = 0;
    for (auto _ : state) {
      store.SetInt("TotalPlayed", ++value);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
