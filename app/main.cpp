#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_demo.h"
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

  // Until the table has its views, every run is the headless demo.
  return Fenzo::RunHeadlessDemo(*options);
}
