// Start-up as a player meets it, measured from outside on the real binary (offscreen, software
// renderer), each run in a scratch home of its own:
// - to the first drawn frame, which is the splash; against the bare SDL2 floor (a program that
//   opens a window of the same size and presents one frame of ready-made pictures, about the
//   splash's painted pixels), started in the same iteration beside it. Goal: at most 1.3 times
//   the floor at 540 x 960, 1.5 times at 1080 x 1920.
// - to the home screen's first frame: the first one drawn once the 1-second splash is gone.
// A first start finds nothing stored: every picture is rasterised and the profile dialog opens
// over the home screen. A later start finds a stored profile and the large pictures' rasters
// that an earlier start kept. Arguments: width, height.
// FENZO_BENCH_WINDOW=1 opens real windows on $DISPLAY instead (under Xvfb, say), game and
// floor alike, as a newcomer's first command does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/returning_player.h"

namespace {

// How long the splash covers the home screen on the first start of a process.
constexpr double kSplashMs = 1000.0;

std::string SizeArgument(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// A window opened just after another closed waits on the display server's clean-up (a bare
// SDL2 start takes about twice as long back to back under Xvfb): every timed start gets a rest.
void LetTheDisplayRest() {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

double GameSeconds(const char* probe, const std::string& size, const bench::ScratchHome& home) {
  const std::vector<std::string> args = bench::OnBenchSurface({probe, "--size", size});
  LetTheDisplayRest();
  return bench::SecondsToFirstOutput(FENZO_BINARY, args, home);
}

// The floor's pictures, written once for a size before it is timed.
class FloorPictures {
 public:
  explicit FloorPictures(const std::string& size) {
    ok_ = folder_.ok() && bench::RunQuietly(FENZO_FLOOR_START_BINARY,
                                            {"--make-pictures", folder_.path(), size}, folder_)
                              .ok;
  }
  bool ok() const { return ok_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  bench::ScratchHome folder_;
  bool ok_ = false;
};

double FloorSeconds(const std::string& size, const FloorPictures& pictures,
                    const bench::ScratchHome& home) {
  const std::vector<std::string> args =
      bench::OnBenchSurface({"--pictures", pictures.folder(), size});
  LetTheDisplayRest();
  return bench::SecondsToFirstOutput(FENZO_FLOOR_START_BINARY, args, home);
}

// A player who has been here before: a stored profile, and the rasters a first start keeps.
bool MakeReturningPlayer(const bench::ScratchHome& home, const std::string& size) {
  return bench::MakeReturningPlayer(
      home, bench::OnBenchSurface({"--exit-after-first-frame", "--size", size}));
}

void BM_StartToSplashFrame(benchmark::State& state, bool laterStart) {
  const std::string size = SizeArgument(state);
  bench::ScratchHome kept;
  if (!kept.ok()) return state.SkipWithError("no scratch folder");
  if (laterStart && !MakeReturningPlayer(kept, size)) {
    return state.SkipWithError("no returning player: the game did not start or kept no profile");
  }
  const FloorPictures pictures(size);
  if (!pictures.ok()) return state.SkipWithError("the floor's pictures were not written");
  double gameTotal = 0;
  double floorTotal = 0;
  for (auto _ : state) {
    bench::ScratchHome fresh;
    const bench::ScratchHome& home = laterStart ? kept : fresh;
    const double floor = FloorSeconds(size, pictures, home);
    const double game = GameSeconds("--exit-after-first-frame", size, home);
    if (floor < 0 || game < 0) return state.SkipWithError("a program did not start");
    state.SetIterationTime(game);
    gameTotal += game;
    floorTotal += floor;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["floor ms"] = floorTotal / runs * 1000.0;
  state.counters["x floor"] = gameTotal / floorTotal;
}
BENCHMARK_CAPTURE(BM_StartToSplashFrame, FirstStart, false)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToSplashFrame, LaterStart, true)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_StartToHomeFrame(benchmark::State& state, bool laterStart) {
  const std::string size = SizeArgument(state);
  bench::ScratchHome kept;
  if (!kept.ok()) return state.SkipWithError("no scratch folder");
  if (laterStart && !MakeReturningPlayer(kept, size)) {
    return state.SkipWithError("no returning player: the game did not start or kept no profile");
  }
  double total = 0;
  for (auto _ : state) {
    bench::ScratchHome fresh;
    const double seconds = GameSeconds("--exit-after-home-frame", size, laterStart ? kept : fresh);
    if (seconds < 0) return state.SkipWithError("the game did not start");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["beyond splash ms"] =
      total / static_cast<double>(state.iterations()) * 1000.0 - kSplashMs;
}
BENCHMARK_CAPTURE(BM_StartToHomeFrame, FirstStart, false)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToHomeFrame, LaterStart, true)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
