/*
 * Settles one run of the game: the arguments are decided first, then the process-wide seed and
 * locale are set, and last control passes to the headless or the window run, whose result becomes
 * the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/window_run.h"
#include "platform/app_entry.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/video/large_blocks.h"

int main(int argc, char** argv) {
  Fenzo::StartDecision start = Fenzo::DecideStart({argv + 1, argv + argc});
  if (start.exitCode) {
    std::fputs(start.message.c_str(), *start.exitCode == 0 ? stdout : stderr);
    return *start.exitCode;
  }
  // Before any thread starts: SDL's memory functions are not to change under a running call.
  platform::video::MapLargeBlocksReady();
  const Fenzo::CommandLine& options = start.options;
  platform::random::ApplySeedFromEnvironment();
  // Set after the environment's seed, so that a seed among the options is applied last.
  if (options.seed) platform::random::SetRunSeed(*options.seed);
  if (options.locale) platform::device::SetLocale(*options.locale);

  if (options.headless || options.demo || options.autoplay || options.screenshot) {
    return Fenzo::RunHeadless(options);
  }
  return Fenzo::RunWindow(options);
}
