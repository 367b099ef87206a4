#pragma once
// Starting the helper programs of tests/tools as child processes and reading what they print.

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

struct ChildProcess {
  pid_t pid = -1;
  int output = -1;  // read end of the child's standard output
};

// Starts argv[0] with the arguments that follow; pid is -1 when it could not start.
ChildProcess StartChild(const std::vector<std::string>& argv);

// Reads what is available on `fd` within `timeoutMs`, appending it to `out`. False at the end of
// the output or when nothing came in time.
bool ReadSome(int fd, std::string& out, int timeoutMs);

// Waits for the child to end and closes its output; answers the wait status.
int FinishChild(ChildProcess& child);

struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string output;
};

// Runs a child to its end and collects its standard output.
ChildResult RunChild(const std::vector<std::string>& argv);

}  // namespace test_support
