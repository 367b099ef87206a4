// Resident memory on the home screen, and after trips home -> match -> home, the way a player
// makes them: the home screen's play control, some seconds of a match, then the match's own way
// home. The game runs in this process on the virtual clock, drawn offscreen at 540 x 960, with
// a profile stored in memory (nothing of the developer's is read or written). Memory must not
// grow from trip to trip: caches may fill on the first trip, never after.
// The resident set counts what earlier benchmarks in this process left behind: for the plain
// numbers run it alone (--benchmark_filter=HomeMatchTrips); the growth holds either way.

#include <benchmark/benchmark.h>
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

namespace {

constexpr int kTrips = 10;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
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
  Fenzo::FenzoGame::Instance()->GotoMainMenu();
  if (!engine.RunUntil(OnHome, 5.0)) return false;
  engine.RunFor(2.0);
  return true;
}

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
  std::vector<double> afterTrip;
  double home = 0;
  for (auto _ : state) {
    Fenzo::SessionOptions options;
    options.display = Fenzo::SessionDisplay::Offscreen;
    Fenzo::GameSession session(options);
    if (!session.Load("HomeScene")) return state.SkipWithError("no home scene");
    platform::Engine& engine = session.engine();
    engine.RunFor(3.0);  // the splash gone, every picture of the home screen drawn
    if (!OnHome()) return state.SkipWithError("the home screen did not come");
    home = ResidentMegabytes();
    afterTrip.clear();
    for (int trip = 0; trip < kTrips; ++trip) {
      if (!MakeTrip(engine, matchSeconds)) return state.SkipWithError("a trip did not end home");
      afterTrip.push_back(ResidentMegabytes());
    }
  }
  state.counters["home RSS MB"] = home;
  state.counters["trip 1 RSS MB"] = afterTrip.front();
  state.counters["trip 10 RSS MB"] = afterTrip.back();
  state.counters["growth/trip 2-10 MB"] = (afterTrip.back() - afterTrip[1]) / (kTrips - 2);
  std::string perTrip;
  char mb[16];
  for (double rss : afterTrip) {
    std::snprintf(mb, sizeof mb, "%s%.1f", perTrip.empty() ? "" : " ", rss);
    perTrip += mb;
  }
  state.SetLabel("RSS MB after each trip: " + perTrip);
  platform::audio::Install(nullptr);
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
}
// Arguments: the seconds of each match (the deal and the countdown take the first few).
BENCHMARK(BM_HomeMatchTrips)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
