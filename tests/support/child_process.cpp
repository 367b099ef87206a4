/*
 * Launches a program with posix_spawn and gathers its standard output through a pipe. StartChild
 * hands out the pid and the pipe's read end, ReadSome takes the output piece by piece, and
 * FinishChild reaps the process and closes the descriptor. RunChild chains the three and reads
 * before it waits, since a child blocked on a full pipe could not exit.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace test_support {

ChildProcess StartChild(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or read would not report the end of output after
  // the child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  return ChildProcess{pid, fds[0]};
}

bool ReadSome(int fd, std::string& out, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  char buffer[4096];
  ssize_t count;
  do {
    count = read(fd, buffer, sizeof buffer);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) return false;
  out.append(buffer, static_cast<size_t>(count));
  return true;
}

int FinishChild(ChildProcess& child) {
  int status = -1;
  if (child.pid > 0) {
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (child.output >= 0) close(child.output);
  child = {};
  return status;
}

ChildResult RunChild(const std::vector<std::string>& argv) {
  ChildProcess child = StartChild(argv);
  ChildResult result;
  if (child.pid < 0) return result;
  while (ReadSome(child.output, result.output, 30000)) {
  }
  int status = FinishChild(child);
  // A status left at -1 has 0x7f in its low seven bits, which WIFEXITED rejects, so exitCode stays
  // -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace test_support
