// One frame of a match in play — update, layout and drawing, in the software renderer,
// offscreen — at phone sizes, with a hand card moving as under a dragging finger. Compare with
// BM_FloorFrame (floor_sdl_bench.cpp), a bare SDL2 frame with the same number of quads,
// reported here as "quads".

#include <benchmark/benchmark.h>

#include "app/game_session.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/video/display.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
  platform::audio::Install(platform::audio::MakeSilentBackend());
  platform::UseInMemoryPreferences();
  Fenzo::PlayerPreferences::ForgetSnapshot();
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("You", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Computer", "Female", 0);
  Fenzo::Game::ResetForTests();
  Fenzo::GameSession session(
      {.virtualClock = true,
       .display = Fenzo::SessionDisplay::Offscreen,
       .size = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}});
  if (!session.display() || !session.Load("Game")) return state.SkipWithError("no match scene");
  // Into play: the deal, the countdown, a few moves of the computer.
  session.engine().RunFor(12.0);
  auto* seat = dynamic_cast<Fenzo::UIPlayer*>(Fenzo::FenzoGame::Instance()->GetLocalPlayerUI());
  if (!seat || seat->hand().empty()) return state.SkipWithError("no hand");
  platform::SceneObject* moving = seat->hand().front()->rect();
  auto& layout = moving->transform().EnsureRect();
  int frame = 0;
  for (auto _ : state) {
    layout.anchoredPosition.x += (frame++ % 2 == 0) ? 3.0f : -3.0f;
    session.engine().RunFrame();
  }
  state.counters["quads"] = static_cast<double>(session.display()->lastFrameQuads());
  state.counters["frames drawn"] = static_cast<double>(session.display()->framesDrawn());
}
BENCHMARK(BM_MatchFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
