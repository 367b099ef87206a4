// What drawing the interface costs in the software renderer: a frame in which nothing changed
// (the draw list is built and compared, nothing is drawn), a frame in which a card moved (built,
// drawn and presented), a long name rasterised again, and the processor share of a still screen
// on the wall clock.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

namespace video = platform::video;

std::string TestData() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/ui").string();
}

// The demo scene on an offscreen screen of the benchmark's size.
struct DemoScreen {
  explicit DemoScreen(glm::ivec2 size, platform::EngineOptions options = {}) : engine(options) {
    platform::log::SetEcho(false);
    platform::assets::SetRoot(TestData());
    platform::ui::RegisterUiComponents(engine.Registry());
    auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = size});
    if (!display) return;
    ui = std::make_unique<platform::ui::UiSystem>(engine, std::move(display));
    engine.LoadSceneNow("UiDemo");
    engine.RunFrame();
  }
  ~DemoScreen() {
    ui.reset();
    platform::assets::SetRoot("");
    platform::screen::Reset();
  }
  platform::Engine engine;
  std::unique_ptr<platform::ui::UiSystem> ui;
};

glm::ivec2 SizeOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void BM_StillFrame(benchmark::State& state) {
  DemoScreen screen(SizeOf(state));
  if (!screen.ui) return state.SkipWithError("no offscreen display");
  for (auto _ : state) screen.engine.RunFrame();
  state.counters["frames drawn"] = static_cast<double>(screen.ui->display()->framesDrawn());
}
BENCHMARK(BM_StillFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// With the third argument 1 every card is upright, as in a match; the demo's tilted cards are
// the software renderer's slowest case (each is rotated into a new surface every frame).
void BM_FrameWithAMovingCard(benchmark::State& state) {
  DemoScreen screen(SizeOf(state));
  if (!screen.ui) return state.SkipWithError("no offscreen display");
  if (state.range(2) == 1) {
    for (const char* path :
         {"Canvas/Hand/Card0", "Canvas/Hand/Card2", "Canvas/CenterPileTwo/Top"}) {
      screen.engine.Find(path)->transform().localRotation = glm::quat(1, 0, 0, 0);
    }
  }
  auto& card = *screen.engine.Find("Canvas/Hand/Card1")->transform().rect;
  float step = 4.0f;
  for (auto _ : state) {
    card.anchoredPosition.y += step;
    step = -step;
    screen.engine.RunFrame();
  }
  state.counters["frames drawn"] = static_cast<double>(screen.ui->display()->framesDrawn());
}
BENCHMARK(BM_FrameWithAMovingCard)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FrameWithANewLongName(benchmark::State& state) {
  DemoScreen screen({540, 960});
  if (!screen.ui) return state.SkipWithError("no offscreen display");
  auto* name = screen.engine.Find("Canvas/PlayerName")->GetComponent<platform::TextLabel>();
  std::string texts[2] = {std::string(10000, 'M'), std::string(10000, 'N')};
  int which = 0;
  for (auto _ : state) {
    name->SetText(texts[which ^= 1]);
    screen.engine.RunFrame();
  }
}
BENCHMARK(BM_FrameWithANewLongName)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// One second of a still screen on the wall clock, in process: the frame thread's share alone
// (the whole game's share is measured from outside by BM_StillScreenProcessorShare).
void BM_StillScreenFrameThreadShare(benchmark::State& state) {
  DemoScreen screen({540, 960}, {.virtualClock = false});
  if (!screen.ui) return state.SkipWithError("no offscreen display");
  double share = 0.0;
  for (auto _ : state) {
    int64_t framesBefore = screen.engine.Time().frameCount;
    double cpuBefore = ThreadCpuSeconds();
    screen.engine.RunFor(1.0);
    share = ThreadCpuSeconds() - cpuBefore;
    state.counters["frames"] = static_cast<double>(screen.engine.Time().frameCount - framesBefore);
  }
  state.counters["core share %"] = share * 100.0;
  state.counters["frames drawn"] = static_cast<double>(screen.ui->display()->framesDrawn());
}
BENCHMARK(BM_StillScreenFrameThreadShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
