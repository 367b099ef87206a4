#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/window_run.h"
#include "platform/app_entry.h"
#include "platform/random.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = Fenzo::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "fenzo: %s\n%s", error.c_str(), Fenzo::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(Fenzo::Usage(), stdout);
    return 0;
  }
  platform::random::ApplySeedFromEnvironment();
  if (options->seed) platform::random::SetRunSeed(*options->seed);

  if (options->headless || options->demo || options->autoplay || options->screenshot) {
    return Fenzo::RunHeadless(*options);
  }
  return Fenzo::RunWindow(*options);
}
