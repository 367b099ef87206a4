// Resident memory on the home screen, and after trips home -> match -> home, the way a player
// makes them: the home screen's play control, some seconds of a match, then the match's own way
// home. The game runs in this process on the virtual clock, drawn offscreen at 540 x 960, with
// a profile stored in memory (nothing of the developer's is read or written). Memory must not
// grow from trip to trip but for bounded caches: the picture cache keeps each card symbol at
// each size, colour and turn it was drawn at, so new deals add a few until every combination
// has been met (and its budget caps it in any case). The counters part the heap in use into
// that cache and the rest, which must stay flat.
// The resident set counts what earlier benchmarks in this process left behind: for the plain
// numbers run it alone (--benchmark_filter=HomeMatchTrips); the growth holds either way.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/video/display.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

constexpr double kMegabyte = 1 << 20;

struct Sample {
  double resident = 0;            // MB
  double pictures = 0;            // the picture cache's rasters, MB
  double heapBeyondPictures = 0;  // MB
};

Sample Measure(const platform::video::Display& display) {
  const double pictures = static_cast<double>(display.spriteRasterBytes()) / kMegabyte;
  return {ResidentMegabytes(), pictures,
          static_cast<double>(mallinfo2().uordblks) / kMegabyte - pictures};
}

bool OnHome() {
  return Fenzo::MainMenu::Current() &&
         Fenzo::Game::sceneState == Fenzo::Game::SceneState::HomeScene;
}

// Home -> match (`matchSeconds` of it) -> home, settled; false when a step did not come.
bool MakeTrip(platform::Engine& engine, double matchSeconds) {
  Fenzo::MainMenu::Current()->PlayGame();
  if (!engine.RunUntil([] { return Fenzo::FenzoGame::Instance() != nullptr; }, 5.0)) return false;
  engine.RunFor(matchSeconds);
  if (Fenzo::Game::gameState != Fenzo::Game::GameState::InGame) return false;
  Fenzo::FenzoGame::Instance()->GotoMainMenu();
  if (!engine.RunUntil(OnHome, 5.0)) return false;
  engine.RunFor(2.0);
  return true;
}

// Arguments: the seconds of each match (the deal and the countdown take the first few), trips.
void BM_HomeMatchTrips(benchmark::State& state) {
  using Fenzo::PlayerPreferences;
  platform::log::SetEcho(false);
  platform::audio::Install(platform::audio::MakeSilentBackend());
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
  PlayerPreferences::SaveLocalPlayerProfile("Ada", 3);
  PlayerPreferences::SaveAIProfile("Emma", "Female", 1);
  PlayerPreferences::SaveLastResetToken();
  const double matchSeconds = static_cast<double>(state.range(0));
  const int trips = static_cast<int>(state.range(1));
  Sample home;
  std::vector<Sample> afterTrip;
  for (auto _ : state) {
    Fenzo::SessionOptions options;
    options.display = Fenzo::SessionDisplay::Offscreen;
    Fenzo::GameSession session(options);
    if (!session.Load("HomeScene")) return state.SkipWithError("no home scene");
    platform::Engine& engine = session.engine();
    engine.RunFor(3.0);  // the splash gone, every picture of the home screen drawn
    if (!OnHome()) return state.SkipWithError("the home screen did not come");
    home = Measure(*session.display());
    afterTrip.clear();
    for (int trip = 0; trip < trips; ++trip) {
      if (!MakeTrip(engine, matchSeconds)) return state.SkipWithError("a trip did not end home");
      afterTrip.push_back(Measure(*session.display()));
    }
  }
  const Sample& second = afterTrip[1];
  const Sample& last = afterTrip.back();
  const std::string lastTrip = "trip " + std::to_string(trips);
  state.counters["home RSS MB"] = home.resident;
  state.counters["trip 1 RSS MB"] = afterTrip.front().resident;
  state.counters[lastTrip + " RSS MB"] = last.resident;
  state.counters["RSS growth/trip MB"] = (last.resident - second.resident) / (trips - 2);
  state.counters[lastTrip + " pictures MB"] = last.pictures;
  state.counters["pictures growth/trip MB"] = (last.pictures - second.pictures) / (trips - 2);
  state.counters["other heap growth/trip KB"] =
      (last.heapBeyondPictures - second.heapBeyondPictures) * 1024 / (trips - 2);
  std::string perTrip;
  char mb[16];
  for (const Sample& sample : afterTrip) {
    std::snprintf(mb, sizeof mb, "%s%.1f", perTrip.empty() ? "" : " ", sample.resident);
    perTrip += mb;
  }
  state.SetLabel("RSS MB after each trip: " + perTrip);
  platform::audio::Install(nullptr);
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
}
// Growth is counted from the second trip on: the first fills the caches a match needs.
BENCHMARK(BM_HomeMatchTrips)
    ->Args({12, 10})
    ->Args({12, 40})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
