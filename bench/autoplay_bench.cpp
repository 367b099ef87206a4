// Headless autoplay throughput: whole matches (the deal, the race, the result screen, the ad and
// "Play again") played in this process on the virtual clock without drawing, with the frames
// that would change nothing run one by one and skipped. The counter is matches per second of
// the process's processor time. A run of 10 matches pays the match scene's loading once in ten;
// the long runs of 100 show what a long headless run pays per match.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

// The run prints a line per match; the benchmark's own report is what should be read.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

// As a fresh process would: the seed applied, nothing kept from an earlier run.
Fenzo::CommandLine AutoplayMatches(int matches, unsigned long long seed) {
  Fenzo::Game::ResetForTests();
  platform::UseInMemoryPreferences();
  Fenzo::PlayerPreferences::ForgetSnapshot();
  platform::random::SetRunSeed(seed);
  Fenzo::CommandLine options;
  options.headless = true;
  options.autoplay = true;
  options.matches = matches;
  options.seed = seed;
  return options;
}

void BM_AutoplayMatches(benchmark::State& state, bool skipIdleFrames, int matchesPerRun) {
  platform::log::SetEnabled(false);
  // Warm the process's caches (scene and template texts, fonts) outside the measurement.
  {
    QuietStdout quiet;
    Fenzo::RunHeadless(AutoplayMatches(1, 1), skipIdleFrames);
  }
  int played = 0;
  unsigned long long seed = 1;
  int failures = 0;
  for (auto _ : state) {
    QuietStdout quiet;
    if (Fenzo::RunHeadless(AutoplayMatches(matchesPerRun, seed++), skipIdleFrames) != 0) {
      ++failures;
    }
    played += matchesPerRun;
  }
  platform::log::SetEnabled(true);
  if (failures > 0) state.SkipWithError("a match did not end");
  state.counters["matches_per_cpu_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["cpu_ms_per_match"] =
      benchmark::Counter(played, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                         benchmark::Counter::OneK::kIs1000);
}

}  // namespace

BENCHMARK_CAPTURE(BM_AutoplayMatches, EveryFrame, false, 10)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_AutoplayMatches, IdleFramesSkipped, true, 10)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_AutoplayMatches, IdleFramesSkippedLongRun, true, 100)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
