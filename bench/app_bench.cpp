// The whole program, measured from outside as a player meets it: the memory a match holds at
// its peak and the processor share of a still screen (start-up is start_up_bench.cpp). Each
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

// The processor share of a running game over three seconds that begin `settleMs` after its
// start, measured while it runs, so that start-up and shut-down are left out.
void MeasureProcessorShare(benchmark::State& state, std::vector<std::string> args, int settleMs) {
  bench::ScratchHome home;
  double share = 0;
  for (auto _ : state) {
    const pid_t pid = bench::StartQuietly(FENZO_BINARY, args, home);
    if (pid < 0) return state.SkipWithError("the game did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const auto start = std::chrono::steady_clock::now();
    const double before = ProcessorSeconds(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const double after = ProcessorSeconds(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    waitpid(pid, &status, 0);
    if (before < 0 || after < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return state.SkipWithError("the game did not run");
    }
    share = (after - before) / wall;
  }
  state.counters["CPU % of a core"] = share * 100.0;
}

// A still screen on the wall clock: the match frozen after its deal.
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

}  // namespace
