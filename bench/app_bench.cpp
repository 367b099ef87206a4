// The whole program, measured from outside as a player meets it: the memory a match holds at
// its peak (drawn offscreen through its result, and in a window as a player opens one) and the
// processor share of a still screen, the home screen's against a bare SDL2 floor (start-up is
// start_up_bench.cpp). Each
// benchmark starts the real binary as a child process, in a scratch home of its own.

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/returning_player.h"

namespace {

// The peak resident memory of a whole match drawn offscreen at 540 x 960.
void BM_MatchResidentMemory(benchmark::State& state) {
  bench::ScratchHome home;
  double peak = 0;
  for (auto _ : state) {
    auto result = bench::RunQuietly(
        FENZO_BINARY, {"--headless", "--autoplay", "--draw", "--seed", "1", "--minutes", "4"},
        home);
    if (!result.ok) return state.SkipWithError("the match did not run");
    peak = std::max(peak, result.maxResidentMegabytes);
  }
  state.counters["peak RSS MB"] = peak;
}
BENCHMARK(BM_MatchResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Processor time of every thread of a running process so far, from the scheduler's own
// nanosecond count (/proc/<pid>/task/<tid>/schedstat); negative when it cannot be read.
double ProcessorSeconds(pid_t pid) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double seconds = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    unsigned long long nanos = 0;
    if (stat >> nanos) {
      seconds += nanos / 1e9;
      any = true;
    }
  }
  return any ? seconds : -1;
}

// The processor shares of running processes over the same `measureMs` of wall time, measured
// while they run; each must then exit 0. Empty when one could not be read or did not.
std::vector<double> SharesWhileRunning(const std::vector<pid_t>& pids, int measureMs) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> before;
  for (pid_t pid : pids) before.push_back(ProcessorSeconds(pid));
  std::this_thread::sleep_for(std::chrono::milliseconds(measureMs));
  std::vector<double> shares;
  for (size_t i = 0; i < pids.size(); ++i) shares.push_back(ProcessorSeconds(pids[i]) - before[i]);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bool ok = true;
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    waitpid(pids[i], &status, 0);
    ok = ok && before[i] >= 0 && shares[i] >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    shares[i] /= wall;
  }
  return ok ? shares : std::vector<double>{};
}

// The processor share of a running game over `measureMs` that begin `settleMs` after its
// start, so that start-up and shut-down are left out.
void MeasureProcessorShare(benchmark::State& state, std::vector<std::string> args, int settleMs,
                           int measureMs = 3000) {
  bench::ScratchHome home;
  double share = 0;
  for (auto _ : state) {
    const pid_t pid = bench::StartQuietly(FENZO_BINARY, args, home);
    if (pid < 0) return state.SkipWithError("the game did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const std::vector<double> shares = SharesWhileRunning({pid}, measureMs);
    if (shares.empty()) return state.SkipWithError("the game did not run");
    share = shares[0];
  }
  state.counters["CPU % of a core"] = share * 100.0;
}

// A still screen on the wall clock with time frozen after a second. Window runs open on the home
// screen, so in a fresh scratch home this is the first start's profile dialog over it.
void BM_StillScreenProcessorShare(benchmark::State& state) {
  MeasureProcessorShare(state, {"--offscreen", "--freeze-after", "1", "--run-seconds", "6"}, 2000);
}
BENCHMARK(BM_StillScreenProcessorShare)->Iterations(1)->Unit(benchmark::kMillisecond);

// A paused match: the pause is asked for during the deal, and the time freezes once the
// opening cards have landed; the pause dialog stays up. Goal: under 1 % of a core.
void BM_PausedMatchProcessorShare(benchmark::State& state) {
  MeasureProcessorShare(state, {"--offscreen", "--pause-after", "1", "--run-seconds", "7"}, 3000);
}
BENCHMARK(BM_PausedMatchProcessorShare)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peak resident memory of a match as a player meets it: a later start (the first run keeps
// the profile and the rasters), straight to the table, paused 20 s in, as the window table of
// measurements takes it. Arguments: the window's width and height. FENZO_BENCH_WINDOW=1 opens a
// real window on $DISPLAY (Xvfb, say); FENZO_RENDERER picks the renderer as for a player.
void BM_WindowMatchResidentMemory(benchmark::State& state) {
  const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  bench::ScratchHome home;
  if (!home.ok()) return state.SkipWithError("no scratch folder");
  double peak = 0;
  for (auto _ : state) {
    if (!bench::RunQuietly(FENZO_BINARY,
                           bench::OnBenchSurface({"--exit-after-first-frame", "--size", size}),
                           home)
             .ok) {
      return state.SkipWithError("the first start did not run");
    }
    auto result = bench::RunQuietly(
        FENZO_BINARY,
        bench::OnBenchSurface({"--size", size, "--pause-after", "20", "--run-seconds", "23"}),
        home);
    if (!result.ok) return state.SkipWithError("the match did not run");
    peak = std::max(peak, result.maxResidentMegabytes);
  }
  state.counters["peak RSS MB"] = peak;
}
BENCHMARK(BM_WindowMatchResidentMemory)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The home screen left alone at time scale 1 for ten seconds, with a stored profile, against
// the floor (a bare SDL2 window that draws only when an event comes) over the same ten seconds,
// both running at once. The home screen should sleep until something is due, not every frame.
// FENZO_BENCH_WINDOW=1 opens real windows for both.
void BM_StillHomeProcessorShare(benchmark::State& state) {
  constexpr int kSettleMs = 3000;  // the splash's second and the home screen's first frames
  constexpr int kMeasureMs = 10000;
  const std::string runSeconds = "15";
  bench::ScratchHome home;
  bench::ScratchHome floorHome;
  if (!home.ok() || !floorHome.ok()) return state.SkipWithError("no scratch folder");
  if (!bench::MakeReturningPlayer(home, {"--offscreen", "--exit-after-first-frame"}))
    return state.SkipWithError("no returning player");
  std::vector<double> shares;
  for (auto _ : state) {
    const pid_t game = bench::StartQuietly(
        FENZO_BINARY, bench::OnBenchSurface({"--run-seconds", runSeconds}), home);
    const pid_t floor = bench::StartQuietly(
        FENZO_FLOOR_STILL_BINARY, bench::OnBenchSurface({"--run-seconds", runSeconds}), floorHome);
    if (game < 0 || floor < 0) return state.SkipWithError("a program did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    shares = SharesWhileRunning({game, floor}, kMeasureMs);
    if (shares.empty()) return state.SkipWithError("a program did not run");
  }
  state.counters["CPU % of a core"] = shares[0] * 100.0;
  state.counters["floor CPU %"] = shares[1] * 100.0;
  // The floor sleeps through the whole run when no event comes (offscreen none does), so what
  // the game spends above it says more than a ratio to nearly nothing.
  state.counters["over floor CPU %"] = (shares[0] - shares[1]) * 100.0;
  if (shares[1] > 0) state.counters["x floor"] = shares[0] / shares[1];
}
BENCHMARK(BM_StillHomeProcessorShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
