// A result screen with its clips playing — the table, a dimming veil, the result panel and four
// vector clips (win, stars, ribbon, lost), looping — in the software renderer, offscreen, at
// phone sizes. Each engine frame steps the clips; the clips run at 30 frames a second, so every
// other engine frame renders their new frames and draws the screen, and the frames between
// compare a draw list and draw nothing. Compare with BM_FloorResultFrame (floor_sdl_bench.cpp),
// a bare SDL2 program drawing the same area every frame. Arguments: width, height, the clips'
// side in reference units (the layout is 1080 x 1920).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vector_clip.h"
#include "platform/video/display.h"

namespace {

namespace video = platform::video;

std::string Rect(glm::vec2 pos, glm::vec2 size) {
  return R"("rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [)" +
         std::to_string(pos.x) + ", " + std::to_string(pos.y) + R"(], "size": [)" +
         std::to_string(size.x) + ", " + std::to_string(size.y) + "]}";
}

std::string ClipObject(const char* name, const char* clip, glm::vec2 pos, float side) {
  return R"({"name": ")" + std::string(name) + R"(", )" + Rect(pos, {side, side}) +
         R"(, "components": [{"type": "VectorClip", "fields": {"clip": {"asset": "clips/)" + clip +
         R"("}, "playOnEnable": true, "preserveAspect": true, "raycastTarget": false}}]})";
}

std::string ResultScene(float side) {
  return R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
    "children": [
      {"name": "Table", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "fields": {"sprite": {"asset": "table/table.svg"}}}]},
      {"name": "Veil", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Graphic", "fields": {"color": {"color": "#00000073"}}}]},
      {"name": "Panel", )" +
         Rect({0, 0}, {920, 1431}) +
         R"(, "components": [{"type": "Image", "fields": {"sprite": {"asset": "ui/panel_result.svg"}}}]},
      )" +
         ClipObject("Win", "win.json", {110, 390}, side) + ", " +
         ClipObject("Stars", "stars.json", {300, 390}, side) + ", " +
         ClipObject("Ribbon", "win_ribbon.json", {205, 560}, side * 1.6f) + ", " +
         ClipObject("Lost", "lost.json", {205, -330}, side) + "]}]}";
}

void BM_ResultScreenFrame(benchmark::State& state) {
  platform::log::SetEcho(false);
  platform::Engine engine;
  platform::ui::RegisterUiComponents(engine.Registry());
  glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = size});
  if (!display) return state.SkipWithError("no offscreen display");
  auto ui = std::make_unique<platform::ui::UiSystem>(engine, std::move(display));
  engine.LoadSceneFromText("Result", ResultScene(static_cast<float>(state.range(2))));
  // The clips played once on the result screen loop here, so that every clip keeps changing.
  for (const char* path : {"Canvas/Stars", "Canvas/Ribbon"}) {
    engine.Find(path)->GetComponent<platform::ui::VectorClip>()->SetLoopMode(
        platform::ui::ClipLoopMode::Loop);
  }
  engine.RunFor(1.0);  // pictures rasterised, every clip past its first frames
  video::Display& shown = *ui->display();
  const int64_t drawnBefore = shown.framesDrawn();
  const int64_t rendersBefore = shown.clipRenders();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame();
    ++frames;
  }
  state.counters["frames drawn %"] =
      100.0 * static_cast<double>(shown.framesDrawn() - drawnBefore) / static_cast<double>(frames);
  state.counters["clip renders/frame"] =
      static_cast<double>(shown.clipRenders() - rendersBefore) / static_cast<double>(frames);
  // To look at what was measured: FENZO_BENCH_SHOTS=folder saves the last frame there.
  if (const char* folder = std::getenv("FENZO_BENCH_SHOTS")) {
    shown.SaveFrame(std::string(folder) + "/result_" + std::to_string(size.x) + "x" +
                    std::to_string(size.y) + "_" + std::to_string(state.range(2)) + ".png");
  }
  ui.reset();
  platform::screen::Reset();
}
BENCHMARK(BM_ResultScreenFrame)
    ->Args({540, 960, 150})
    ->Args({1080, 1920, 150})
    ->Args({540, 960, 300})
    ->Args({1080, 1920, 300})
    ->Unit(benchmark::kMicrosecond);

// The full-screen transition over the table, played over and over (on screen it covers and
// uncovers once, in 0.75 s): at 60 frames a second every engine frame renders a new frame of
// the screen's size. Arguments: width, height.
void BM_TransitionFrame(benchmark::State& state) {
  platform::log::SetEcho(false);
  platform::Engine engine;
  platform::ui::RegisterUiComponents(engine.Registry());
  glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = size});
  if (!display) return state.SkipWithError("no offscreen display");
  auto ui = std::make_unique<platform::ui::UiSystem>(engine, std::move(display));
  engine.LoadSceneFromText("Transition", R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
    "children": [
      {"name": "Table", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "fields": {"sprite": {"asset": "table/table.svg"}}}]},
      {"name": "Overlay", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "VectorClip", "fields": {"clip": {"asset": "clips/transition.json"},
         "playOnEnable": true}}]}]}]})");
  engine.RunFor(0.5);
  video::Display& shown = *ui->display();
  const int64_t rendersBefore = shown.clipRenders();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame();
    ++frames;
  }
  state.counters["clip renders/frame"] =
      static_cast<double>(shown.clipRenders() - rendersBefore) / static_cast<double>(frames);
  ui.reset();
  platform::screen::Reset();
}
BENCHMARK(BM_TransitionFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
