#pragma once
// The program's options.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "players/player_types.h"

namespace Fenzo {

struct CommandLine {
  bool headless = false;  // virtual clock, no window
  bool demo = false;      // the computer opponent alone at the table
  bool autoplay = false;  // a built-in local player races the computer
  int matches = 1;
  std::optional<unsigned long long> seed;
  std::optional<AIdifficulty> difficulty;
  double minutes = 3.0;  // how long a demo runs, or an autoplay match at most, in virtual time
  std::optional<std::string> screenshot;
  double screenshotAt = 0.0;
  // The run shoots `screenshotAt` seconds after this screen first appears: with autoplay one of
  // MatchScreens() (matches are played until it does); with --from-home one of HomeScreens(),
  // walked to as a new player would.
  std::optional<std::string> screenshotOn;
  bool pauses = false;  // autoplay pauses and resumes at random moments
  // A phone's cut-outs, simulated: insets in pixels from the top, bottom, left and right.
  std::optional<glm::vec4> safeArea;
  std::optional<glm::ivec2> size;
  bool log = false;  // print the log with the time of each line
  // Probes for the benchmarks: a window (or offscreen surface, with --offscreen) on the wall
  // clock that quits after its first drawn frame, or after some seconds.
  bool offscreen = false;
  bool exitAfterFirstFrame = false;
  // Quits after the first frame drawn once the start-up splash is gone: the home screen.
  bool exitAfterHomeFrame = false;
  std::optional<double> runSeconds;
  std::optional<double> freezeAfter;  // time scale 0 from then on: a still screen
  std::optional<double> pauseAfter;   // the match is paused then, as by its pause control
  bool draw = false;                  // headless runs draw offscreen as they go
  // Headless runs start on the home screen with nothing stored, as a new player's first start.
  bool fromHome = false;
  std::optional<std::string> locale;  // "de_DE", "tr_TR": the device's locale for this run
  bool help = false;
};

// The screens --on names: those of a match, and those of the home screen.
const std::vector<std::string>& MatchScreens();
const std::vector<std::string>& HomeScreens();
bool IsHomeScreen(const std::string& screen);

// Parses the arguments; on a malformed option, or options that cannot make a run together,
// returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
const char* Usage();

// What the program does with its arguments before anything starts: either it ends at once with
// `exitCode`, printing `message` (to stderr unless the code is 0), or it runs with `options`.
struct StartDecision {
  std::optional<int> exitCode;  // 2: a command line that cannot run; 0: the usage was asked for
  std::string message;
  CommandLine options;
};
StartDecision DecideStart(const std::vector<std::string>& args);

}  // namespace Fenzo
