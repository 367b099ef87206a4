/*
 * Runs a program as a child process in a throw-away home folder and measures it from outside.
 * Launches share one spawn helper, which builds the argument and environment arrays and redirects
 * the output. A caller either takes the bare process id and has to reap the child itself, or lets
 * the child be waited for here and gets its figures.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

extern char** environ;

namespace bench {

ScratchHome::ScratchHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fenzo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  std::error_code error;
  std::filesystem::create_directory(pattern + "/data", error);
  // Set only once both folders exist: an empty path makes ok() false and keeps the destructor from
  // removing anything.
  if (!error) path_ = pattern;
}

ScratchHome::~ScratchHome() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchHome::Environment() const {
  std::vector<std::string> env = {"HOME=" + path_, "XDG_DATA_HOME=" + DataFolder()};
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // The inherited entries are dropped, as a second HOME would leave open which one the child
    // reads.
    if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME=")) {
      env.emplace_back(entry);
    }
  }
  return env;
}

namespace {

// The result points into `strings`, which must stay alive and unchanged until the spawn call
// returns; the closing null marks the array's end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// `outputTo` receives the child's output, or -1 for /dev/null; its error output goes nowhere.
pid_t Start(const std::string& program, std::vector<std::string> args, const ScratchHome& home,
            int outputTo, int closeInChild) {
  args.insert(args.begin(), program);
  std::vector<std::string> env = home.Environment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputTo >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputTo, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // A copy of the pipe's read end in the child would keep the pipe readable after the parent
  // closes its own.
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace

pid_t StartQuietly(const std::string& program, std::vector<std::string> args,
                   const ScratchHome& home) {
  return Start(program, std::move(args), home, -1, -1);
}

ChildResult RunQuietly(const std::string& program, std::vector<std::string> args,
                       const ScratchHome& home) {
  ChildResult result;
  auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartQuietly(program, std::move(args), home);
  if (pid < 0) return result;
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, so earlier children do not raise its peak.
  if (wait4(pid, &status, 0, &usage) != pid) return result;
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
  // Linux counts ru_maxrss in kilobytes: 524288 becomes 512.
  result.maxResidentMegabytes = usage.ru_maxrss / 1024.0;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

double SecondsToFirstOutput(const std::string& program, std::vector<std::string> args,
                            const ScratchHome& home) {
  int out[2];
  if (pipe(out) != 0) return -1;
  auto start = std::chrono::steady_clock::now();
  const pid_t pid = Start(program, std::move(args), home, out[1], out[0]);
  // While the parent holds a write end, the read below could not see end of file from a child that
  // exits silently.
  close(out[1]);
  double seconds = -1;
  char byte = 0;
  if (pid >= 0 && read(out[0], &byte, 1) == 1) {
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A time already taken is dropped when the child then fails or dies by a signal.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace bench
