// One frame of a match in play — update, layout and drawing, in the software renderer,
// offscreen — at phone sizes, with a hand card moving as under a dragging finger. Its counters
// say what the frame asked SDL to paint ("copied pixels", "blended pixels"), and "x floor" its
// time against a bare SDL2 frame painting as many (floor_frame.h), timed in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/game_session.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "floor_frame.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/video/display.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace {

// Seconds per frame of the bare floor painting `target`, over about a quarter of a second.
double FloorSecondsPerFrame(int width, int height, floor_bench::Pixels target) {
  floor_bench::FloorScreen screen(width, height, 8);
  if (!screen.renderer) return 0.0;
  const auto mix = screen.MixFor(target);
  using Clock = std::chrono::steady_clock;
  for (int frame = 0; frame < 10; ++frame) screen.Frame(mix, frame);  // warm
  int frames = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::milliseconds(250)) screen.Frame(mix, frames++);
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_MatchFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  platform::audio::Install(platform::audio::MakeSilentBackend());
  platform::UseInMemoryPreferences();
  Fenzo::PlayerPreferences::ForgetSnapshot();
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("You", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Computer", "Female", 0);
  Fenzo::Game::ResetForTests();
  auto session = std::make_unique<Fenzo::GameSession>(Fenzo::SessionOptions{
      .virtualClock = true, .display = Fenzo::SessionDisplay::Offscreen, .size = {width, height}});
  if (!session->display() || !session->Load("Game")) return state.SkipWithError("no match scene");
  // Into play: the deal, the countdown, a few moves of the computer.
  session->engine().RunFor(12.0);
  auto* seat = dynamic_cast<Fenzo::UIPlayer*>(Fenzo::FenzoGame::Instance()->GetLocalPlayerUI());
  if (!seat || seat->hand().empty()) return state.SkipWithError("no hand");
  platform::SceneObject* moving = seat->hand().front()->rect();
  auto& layout = moving->transform().EnsureRect();
  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    layout.anchoredPosition.x += (frame++ % 2 == 0) ? 3.0f : -3.0f;
    session->engine().RunFrame();
  }
  const double matchSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  const platform::video::Display& display = *session->display();
  const floor_bench::Pixels painted{display.lastFrameCopiedPixels(),
                                    display.lastFrameBlendedPixels()};
  state.counters["quads"] = static_cast<double>(display.lastFrameQuads());
  state.counters["copied pixels"] = static_cast<double>(painted.copied);
  state.counters["blended pixels"] = static_cast<double>(painted.blended);
  state.counters["frames drawn"] = static_cast<double>(display.framesDrawn());
  session.reset();  // the floor opens SDL's video on its own
  const double floorSeconds = FloorSecondsPerFrame(width, height, painted);
  if (floorSeconds > 0.0) {
    state.counters["floor us"] = floorSeconds * 1e6;
    state.counters["x floor"] = matchSeconds / floorSeconds;
  }
}
BENCHMARK(BM_MatchFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
