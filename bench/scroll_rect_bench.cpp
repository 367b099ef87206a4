// What a scrolling panel costs in the software renderer: a frame in which a help text and a
// list of tiles move under a clipped viewport (drawn and presented every frame), at both
// screen sizes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

namespace video = platform::video;

// Builds the scene as JSON text: a 900 x 1200 viewport over content 4200 units tall, which holds
// the text block and then the tiles.
std::string Scene() {
  std::string tiles;
  for (int i = 0; i < 12; ++i) {
    // Each tile starts with a comma because the list is appended straight after the Text object in
    // the children array. Tops run from -1400 for tile 0 to -3820 for tile 11, 220 apart with a
    // height of 200, so the last one ends at -4020, inside the content's 4200. The text ends at
    // -1370, just above the first tile.
    tiles += R"(,{"name": "Tile)" + std::to_string(i) +
             R"(", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                 "pos": [0, )" +
             std::to_string(-1400 - i * 220) + R"(], "size": [600, 200]},
               "components": [{"type": "Graphic", "fields": {"color": {"color": "#3a7fa0"}}}]})";
  }
  std::string paragraph;
  for (int i = 0; i < 12; ++i) {
    paragraph +=
        "Put a card on a center pile whose top card has the same count, shape or "
        "colour. ";
  }
  return R"({"objects": [{
    "name": "Canvas",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
    "children": [
      {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                "pos": [0, 0], "size": [0, 0]},
       "components": [{"type": "Graphic", "fields": {"color": {"color": "#204030"}}}]},
      {"name": "Help",
       "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                "pos": [0, 0], "size": [900, 1200]},
       "components": [{"type": "Graphic", "fields": {"color": {"color": "#f4f0e6"}}},
                      {"type": "ScrollRect", "fields": {"content": {"ref": "Canvas/Help/Content"}}}],
       "children": [
         {"name": "Content",
          "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, 0],
                   "size": [0, 4200]},
          "children": [
            {"name": "Text",
             "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                      "pos": [0, -20], "size": [840, 1350]},
             "components": [{"type": "TextLabel", "fields": {
                "text": ")" +
         paragraph + R"(", "fontSize": 44, "alignment": 0, "wrap": true,
                "color": {"color": "#202020"}}}]})" +
         tiles + R"(]}]}]}]})";
}

void BM_ScrollingPanelFrame(benchmark::State& state) {
  platform::log::SetEcho(false);
  platform::input::Reset();
  platform::Engine engine;
  platform::ui::RegisterUiComponents(engine.Registry());
  glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = size});
  if (!display) return state.SkipWithError("no offscreen display");
  auto ui = std::make_unique<platform::ui::UiSystem>(engine, std::move(display));
  engine.LoadSceneFromText("Help", Scene());
  // One frame runs before the loop so that the scene's first-frame work stays out of the timing.
  engine.RunFrame();
  auto* scroll = engine.Find("Canvas/Help")->GetComponent<platform::ui::ScrollRect>();
  int64_t frame = 0;
  for (auto _ : state) {
    // Down the whole content and back, 7 units a frame.
    int64_t step = frame++ % 800;
    // A triangle wave: step 0 gives 0, 399 gives 2793, 400 gives 2800, 799 gives 7, and then it
    // starts again at 0. The peak stays below the 3000 units the content can travel (4200 less the
    // viewport's 1200), and the offset differs from one frame to the next, so each has something
    // new to draw.
    float y = static_cast<float>(step < 400 ? step : 800 - step) * 7.0f;
    scroll->SetContentPosition({0.0f, y});
    engine.RunFrame();
  }
  // A total since the display was opened, so it takes in the frame run before the loop; the quads
  // below are those of the last frame alone.
  state.counters["frames drawn"] = static_cast<double>(ui->display()->framesDrawn());
  state.counters["quads"] = static_cast<double>(ui->display()->lastFrameQuads());
  // The UI goes first, while the engine it was built on still exists, and the shared screen state
  // is reset after it for the next benchmark.
  ui.reset();
  platform::screen::Reset();
}
BENCHMARK(BM_ScrollingPanelFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
