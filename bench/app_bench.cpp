// The whole program, measured from outside as a player meets it: the time from start to the
// first drawn frame, the memory a match holds at its peak, and the processor share of a still
// screen. Each benchmark starts the real binary as a child process.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct ChildResult {
  bool ok = false;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double maxResidentMegabytes = 0;
};

// Starts the game with its output thrown away; the child's id, or -1 if it did not start.
pid_t StartGameQuietly(std::vector<std::string> args) {
  args.insert(args.begin(), FENZO_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, FENZO_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

ChildResult RunGame(std::vector<std::string> args) {
  ChildResult result;
  auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartGameQuietly(std::move(args));
  if (pid < 0) return result;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return result;
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
  result.maxResidentMegabytes = usage.ru_maxrss / 1024.0;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// From exec to the first frame on screen (offscreen, software), dynamic loading included: the
// child reports the frame on its output the moment it is drawn; its shut-down is not counted.
// `dataFolder` stands in for the player's data folder (where the raster cache lives).
double SecondsToFirstFrame(const std::string& dataFolder, const std::string& size) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string binary = FENZO_BINARY;
  std::vector<std::string> args = {binary, "--offscreen", "--exit-after-first-frame", "--size",
                                   size};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"XDG_DATA_HOME=" + dataFolder};
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") env.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double seconds = -1;
  char byte = 0;
  if (spawned == 0 && read(out[0], &byte, 1) == 1) {
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A fresh data folder, removed with everything in it at the end of the benchmark.
struct DataFolder {
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fenzo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

std::string SizeArgument(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// From start to the first frame, in a data folder of its own: at the first start after
// installing (`laterStart` false) every picture is rasterised; at every later start the large
// pictures' rasters are read back from the folder a first start has filled.
void BM_StartToFirstDrawnFrame(benchmark::State& state, bool laterStart) {
  DataFolder kept;
  if (laterStart && SecondsToFirstFrame(kept.path, SizeArgument(state)) < 0) {
    return state.SkipWithError("the game did not start");
  }
  for (auto _ : state) {
    DataFolder fresh;
    double seconds = SecondsToFirstFrame(laterStart ? kept.path : fresh.path, SizeArgument(state));
    if (seconds < 0) return state.SkipWithError("the game did not start");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK_CAPTURE(BM_StartToFirstDrawnFrame, FirstStart, false)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstDrawnFrame, LaterStart, true)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of a whole match drawn offscreen at 540 x 960.
void BM_MatchResidentMemory(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    auto result = RunGame({"--headless", "--autoplay", "--draw", "--seed", "1", "--minutes", "4"});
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
  double share = 0;
  for (auto _ : state) {
    const pid_t pid = StartGameQuietly(args);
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
