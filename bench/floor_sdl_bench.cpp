// The floor for a match frame and a result screen: bare SDL2 frames (floor_frame.h) with the
// same software renderer offscreen, so that the game's frames can be read against what SDL
// itself needs for as many pixels.

#include <benchmark/benchmark.h>

#include "floor_frame.h"

namespace {

using floor_bench::FloorScreen;

// Arguments: width, height, thousands of pixels copied and blended per frame, text lines. The
// pixels are a match frame's in play as BM_MatchFrame counts them (which also times this floor
// against its own counts and reports the ratio as "x floor").
void BM_FloorFrame(benchmark::State& state) {
  FloorScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(4)));
  if (!screen.renderer) return state.SkipWithError("no offscreen renderer");
  const auto mix = screen.MixFor(
      {static_cast<uint64_t>(state.range(2)) * 1000, static_cast<uint64_t>(state.range(3)) * 1000});
  int frame = 0;
  floor_bench::Pixels pixels;
  for (auto _ : state) pixels = screen.Frame(mix, frame++);
  state.counters["copied pixels"] = static_cast<double>(pixels.copied);
  state.counters["blended pixels"] = static_cast<double>(pixels.blended);
  state.counters["quads"] =
      1 + mix.opaqueQuads + mix.blendedQuads + static_cast<double>(screen.lines.size());
}
BENCHMARK(BM_FloorFrame)
    ->Args({540, 960, 547, 470, 8})
    ->Args({1080, 1920, 2102, 1879, 8})
    ->Unit(benchmark::kMicrosecond);

// The floor for a result screen with four clips playing (result_screen_bench.cpp): the same
// area drawn every frame, the clips as textures already made. Arguments: width, height, the
// clips' side in reference units (of a 1080 wide layout).
void BM_FloorResultFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  FloorScreen screen(width, static_cast<int>(state.range(1)), 0);
  if (!screen.renderer) return state.SkipWithError("no offscreen renderer");
  const int side = static_cast<int>(state.range(2)) * width / 1080;
  SDL_Texture* clip = screen.Filled(side, side, 0xc0f8c90f, true);
  for (auto _ : state) screen.ResultFrame(clip, side, 4);
  SDL_DestroyTexture(clip);
}
BENCHMARK(BM_FloorResultFrame)
    ->Args({540, 960, 150})
    ->Args({1080, 1920, 150})
    ->Args({540, 960, 300})
    ->Args({1080, 1920, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
