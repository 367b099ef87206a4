/*
 * Turns the program's arguments into a CommandLine, or into a message saying why they cannot make
 * a run. DecideStart calls ParseCommandLine, which walks the arguments once, checks each value by
 * itself and then hands the filled CommandLine, with the set of options named, to
 * CombinationProblem for the rules between options. Because those rules are judged only when the
 * whole line is known, options may come in any order. The first problem found ends the parse.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Fenzo {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. --on accepts these names through IsMatchScreen; the usage text and the --on error
// repeat them by hand and have to change with the list.
const std::vector<std::string>& MatchScreens() {
  static const std::vector<std::string> screens = {"pause", "extra-card", "drag",
                                                   "win",   "loss",       "draw"};
  return screens;
}

// Being in this list also decides which rule applies: CombinationProblem asks a home screen for
// --from-home and a match screen for --autoplay. A name put in both lists would count as a home
// screen there.
const std::vector<std::string>& HomeScreens() {
  static const std::vector<std::string> screens = {"splash",
                                                   "first-profile",
                                                   "invalid-name",
                                                   "profile-keyboard",
                                                   "difficulty",
                                                   "home",
                                                   "quit",
                                                   "settings",
                                                   "help",
                                                   "stats",
                                                   "change-opponent",
                                                   "rate-us",
                                                   "no-internet",
                                                   "reset",
                                                   "profile"};
  return screens;
}

// Compares whole names, case included, so "Home" is not found.
bool IsHomeScreen(const std::string& screen) {
  const auto& screens = HomeScreens();
  return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

namespace {
bool IsMatchScreen(const std::string& screen) {
  const auto& screens = MatchScreens();
  return std::find(screens.begin(), screens.end(), screen) != screens.end();
}
}  // namespace

// Limits and defaults are typed into the text, such as the 60 minutes of kLongestRunMinutes, so
// changing the constant means changing this too. Window probes such as --run-seconds are parsed
// but not listed.
const char* Usage() {
  return "usage: fenzo [options]\n"
         "  (no options)           play in a window\n"
         "  --headless --demo      the computer opponent plays alone, on a virtual clock\n"
         "  --headless --autoplay  a built-in player races the computer, on a virtual clock\n"
         "  --matches N            autoplay this many matches (1)\n"
         "  --seed S               repeatable run: the same deals and the same opponent\n"
         "  --difficulty D         Easy, Medium or Hard\n"
         "  --minutes M            virtual minutes a demo runs or a match may last (3; 60 at "
         "most)\n"
         "  --screenshot FILE --at SECONDS   save the frame at that virtual time as PNG\n"
         "  --on SCREEN            shoot SECONDS after a screen appears; with --autoplay:\n"
         "                         pause, extra-card, drag, win, loss or draw; with --from-home:\n"
         "                         splash, first-profile, invalid-name, profile-keyboard,\n"
         "                         difficulty, home, quit, settings, help, stats,\n"
         "                         change-opponent, rate-us, no-internet, reset, profile\n"
         "  --pauses               autoplay pauses and resumes at random moments\n"
         "  --safe-area T,B,L,R    simulate a phone's cut-outs: insets in pixels\n"
         "  --size WxH             screen size in pixels (540x960)\n"
         "  --from-home            headless runs start on the home screen, nothing stored;\n"
         "                         autoplay goes through the first launch and every dialog\n"
         "  --locale L             the device's locale for this run, for example de_DE\n"
         "  --log                  print the log, each line with its time\n";
}

namespace {

// strtod stops at the first character it cannot use, so "12x" leaves `end` on the x and is
// refused; an empty text would leave it on the terminator, hence the separate test. Forms such as
// "1e3", "inf" and "nan" pass, which is why callers check the range themselves.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// The longest virtual (or, for the window probes, wall-clock) run an option may ask for. A
// match is over in a few minutes; an hour is far beyond any useful run and still ends.
constexpr int kLongestRunMinutes = 60;
// 3600 seconds, the cap for --at, --run-seconds, --freeze-after and --pause-after; --minutes is
// held against the 60 directly.
constexpr int kLongestRunSeconds = kLongestRunMinutes * 60;
// Also keeps the count well inside an int, so the cast in ParseCommandLine loses nothing.
constexpr int kMostMatches = 100000;

// Whole decimal digits only: no sign, no spaces, nothing that wraps around.
bool ParseSeed(const std::string& text, unsigned long long& out) {
  // from_chars reports a number too large for the type instead of wrapping. `out` counts only when
  // true is returned: "12x" writes 12 and still fails the `stop` test.
  const char* end = text.data() + text.size();
  auto [stop, problem] = std::from_chars(text.data(), end, out, 10);
  return !text.empty() && problem == std::errc() && stop == end;
}

// "540x960" splits at index 3 into 540 and 960. Both sides must be numbers to their last
// character, so "540x", "x960" and "100x200x300" fail, and `out` is written only on success.
bool ParseSize(const std::string& text, glm::ivec2& out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  // Read in place: the end of a number is checked against the text itself.
  auto whole = [](const char* first, const char* last, int& value) {
    auto [stop, problem] = std::from_chars(first, last, value, 10);
    return first != last && problem == std::errc() && stop == last;
  };
  int w = 0;
  int h = 0;
  const char* begin = text.data();
  if (!whole(begin, begin + x, w) || !whole(begin + x + 1, begin + text.size(), h)) return false;
  // The bounds themselves are allowed: 64x64 and 8192x8192 pass. from_chars reads a minus sign for
  // an int, so this is also where "-540x960" is turned away.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  out = {w, h};
  return true;
}

// Options that each make sense alone but not together, or not without another: the first
// problem found, or nothing. `given` holds every option named on the command line.
std::optional<std::string> CombinationProblem(const CommandLine& line,
                                              const std::set<std::string>& given) {
  // Needed where a default looks the same as a typed value: `matches` is 1 and `minutes` is 3
  // whether or not anyone asked.
  auto has = [&](const char* option) { return given.count(option) > 0; };
  // Any one of the four counts as a headless run, so --demo needs no --headless beside it for the
  // rules below.
  const bool headlessRun = line.headless || line.demo || line.autoplay || line.screenshot;
  if (line.demo && line.autoplay) {
    return "--demo and --autoplay cannot go together: the demo lets the computer play alone, "
           "autoplay races it";
  }
  if (line.headless && !line.demo && !line.autoplay && !line.screenshot) {
    return "--headless needs --demo, --autoplay or --screenshot";
  }
  // With --on the delay may be left out: `screenshotAt` stays 0 and the shot falls due as soon as
  // the screen appears.
  if (line.screenshot && !has("--at") && !line.screenshotOn) {
    return "--screenshot needs --at SECONDS or --on SCREEN";
  }
  if (has("--at") && !line.screenshot) return "--at needs --screenshot";
  // The default 3 minutes end a demo at 180 seconds, so --at 200 is refused while --at 180 passes.
  // A plain screenshot run needs no such rule, since RunHeadless sets its limit from --at.
  if (line.demo && line.screenshot && line.screenshotAt > line.minutes * 60.0) {
    char problem[96];
    std::snprintf(problem, sizeof problem, "--at comes after the demo's end at %g seconds",
                  line.minutes * 60.0);
    return problem;
  }
  if (line.screenshotOn && IsHomeScreen(*line.screenshotOn) &&
      !(line.fromHome && line.screenshot)) {
    return "--on " + *line.screenshotOn + " needs --from-home and --screenshot";
  }
  // Only names from the two lists get past ParseCommandLine, so one that is not a home screen is a
  // match screen.
  if (line.screenshotOn && !IsHomeScreen(*line.screenshotOn) &&
      !(line.autoplay && line.screenshot)) {
    return "--on needs --autoplay and --screenshot";
  }
  if (line.pauses && !line.autoplay) return "--pauses needs --autoplay";
  // --headless by itself was refused above, so `headlessRun` here comes down to a demo, autoplay
  // or a screenshot; the demo is then ruled out with its own message.
  if (line.fromHome && !headlessRun) return "--from-home needs --autoplay or --screenshot";
  if (line.fromHome && line.demo) {
    return "--from-home and --demo cannot go together: the demo has no home screen";
  }
  if (has("--matches") && !line.autoplay) return "--matches needs --autoplay";
  if (has("--minutes") && !line.demo && !line.autoplay) {
    return "--minutes needs --demo or --autoplay";
  }
  if (line.draw && !headlessRun) return "--draw needs --demo, --autoplay or --screenshot";
  if (line.safeArea && !headlessRun) {
    return "--safe-area needs --demo, --autoplay or --screenshot";
  }
  // The probes of a window on the wall clock mean nothing on the virtual one.
  for (const char* probe : {"--offscreen", "--exit-after-first-frame", "--exit-after-home-frame",
                            "--run-seconds", "--freeze-after", "--pause-after"}) {
    if (has(probe) && headlessRun) {
      return std::string(probe) + " is for window runs, not headless ones";
    }
  }
  return std::nullopt;
}

}  // namespace

// A repeated option overwrites the earlier one, so `--seed 1 --seed 2` gives 2. `error` is written
// only when nothing is returned.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only option names land here: takeValue moves `i` past a value, so the loop does not meet it
    // as an argument of its own.
    given.insert(arg);
    const std::string* value = nullptr;
    // Takes the next argument whatever it looks like, so a negative number reaches its option's
    // own check. `arg` refers to the element itself and still names the option after `i` has moved
    // on.
    auto takeValue = [&]() {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      value = &args[++i];
      return true;
    };
    double number = 0;
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--demo") {
      line.demo = true;
    } else if (arg == "--autoplay") {
      line.autoplay = true;
    } else if (arg == "--log") {
      line.log = true;
    } else if (arg == "--offscreen") {
      line.offscreen = true;
    } else if (arg == "--draw") {
      line.draw = true;
    } else if (arg == "--from-home") {
      line.fromHome = true;
    } else if (arg == "--locale") {
      if (!takeValue()) return std::nullopt;
      // Checks the form only, by length and characters; whether the device knows such a locale is
      // not asked here.
      const bool plausible = !value->empty() && value->size() <= 40 &&
                             value->find_first_not_of(
                                 "abcdefghijklmnopqrstuvwxyz"
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.@") == std::string::npos;
      if (!plausible) {
        error = "--locale takes a locale such as de_DE or tr_TR";
        return std::nullopt;
      }
      line.locale = *value;
    } else if (arg == "--exit-after-first-frame") {
      line.exitAfterFirstFrame = true;
    } else if (arg == "--exit-after-home-frame") {
      line.exitAfterHomeFrame = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a malformed option elsewhere on the line still ends in an error rather
      // than the usage alone.
      line.help = true;
    } else if (arg == "--matches") {
      if (!takeValue()) return std::nullopt;
      // "1e3" is taken as 1000 and 2.5 is refused. A nan differs from its own floor and fails
      // here; infinity equals its floor and is stopped by the upper limit below.
      if (!ParseNumber(*value, number) || number < 1 || number != std::floor(number)) {
        error = "--matches takes a whole number of at least 1";
        return std::nullopt;
      }
      if (number > kMostMatches) {
        error = "--matches takes at most " + std::to_string(kMostMatches);
        return std::nullopt;
      }
      line.matches = static_cast<int>(number);
    } else if (arg == "--seed") {
      if (!takeValue()) return std::nullopt;
      unsigned long long seed = 0;
      if (!ParseSeed(*value, seed)) {
        // Digits alone that still failed mean a number too large, so the message names the range,
        // as it does for a minus sign. On an empty value index 0 reads the terminator, which
        // std::string allows.
        bool digits =
            !value->empty() && value->find_first_not_of("0123456789") == std::string::npos;
        error = digits || (*value)[0] == '-'
                    ? "--seed takes a whole number from 0 to 18446744073709551615"
                    : "--seed takes a whole number";
        return std::nullopt;
      }
      line.seed = seed;
    } else if (arg == "--difficulty") {
      if (!takeValue()) return std::nullopt;
      if (*value == "Easy") {
        line.difficulty = AIdifficulty::Easy;
      } else if (*value == "Medium") {
        line.difficulty = AIdifficulty::Medium;
      } else if (*value == "Hard") {
        line.difficulty = AIdifficulty::Hard;
      } else {
        error = "--difficulty takes Easy, Medium or Hard";
        return std::nullopt;
      }
    } else if (arg == "--minutes" || arg == "--at" || arg == "--run-seconds" ||
               arg == "--freeze-after" || arg == "--pause-after") {
      // Zero is a valid time for all of these but --minutes, where it would leave no run at all.
      if (!takeValue()) return std::nullopt;
      // "nan" fails every comparison, so it is caught apart from the negative numbers.
      if (!ParseNumber(*value, number) || std::isnan(number) || number < 0 ||
          (arg == "--minutes" && number == 0)) {
        error = std::isnan(number) ? arg + " takes a number, not " + *value
                                   : arg + " takes a positive number";
        return std::nullopt;
      }
      // A time of infinity never comes: the run would never end.
      const int longest = arg == "--minutes" ? kLongestRunMinutes : kLongestRunSeconds;
      // The limits are inclusive: `--minutes 60` and `--at 3600` pass, `--minutes 60.5` does not.
      if (!std::isfinite(number) || number > longest) {
        error = arg + " takes at most " + std::to_string(longest) +
                (arg == "--minutes" ? " minutes" : " seconds");
        return std::nullopt;
      }
      if (arg == "--minutes") line.minutes = number;
      if (arg == "--at") line.screenshotAt = number;
      if (arg == "--run-seconds") line.runSeconds = number;
      if (arg == "--freeze-after") line.freezeAfter = number;
      if (arg == "--pause-after") line.pauseAfter = number;
    } else if (arg == "--safe-area") {
      if (!takeValue()) return std::nullopt;
      glm::vec4 insets;
      char extra = 0;
      // Asked this way round, "nan" is refused too.
      auto inRange = [](float inset) { return inset >= 0 && inset <= 4096; };
      // The trailing %c catches leftovers: "80,40,0,0" fills four fields and gives 4,
      // "80,40,0,0px" gives 5 and "80,40" gives 2. The ranges are looked at only after a count of
      // 4, when all of `insets` has been written.
      if (std::sscanf(value->c_str(), "%f,%f,%f,%f%c", &insets.x, &insets.y, &insets.z, &insets.w,
                      &extra) != 4 ||
          !inRange(insets.x) || !inRange(insets.y) || !inRange(insets.z) || !inRange(insets.w)) {
        error = "--safe-area takes TOP,BOTTOM,LEFT,RIGHT in pixels, for example 80,40,0,0";
        return std::nullopt;
      }
      line.safeArea = insets;
    } else if (arg == "--pauses") {
      line.pauses = true;
    } else if (arg == "--on") {
      if (!takeValue()) return std::nullopt;
      // Any known name passes for now; --from-home or --autoplay may still follow, so whether the
      // screen fits the run is left to CombinationProblem.
      if (!IsMatchScreen(*value) && !IsHomeScreen(*value)) {
        error =
            "--on takes pause, extra-card, drag, win, loss or draw, or with --from-home a home "
            "screen: splash, first-profile, invalid-name, profile-keyboard, difficulty, home, "
            "quit, settings, help, stats, change-opponent, rate-us, no-internet, reset or profile";
        return std::nullopt;
      }
      line.screenshotOn = *value;
    } else if (arg == "--screenshot") {
      if (!takeValue()) return std::nullopt;
      line.screenshot = *value;
    } else if (arg == "--size") {
      if (!takeValue()) return std::nullopt;
      glm::ivec2 size;
      if (!ParseSize(*value, size)) {
        error = "--size takes WxH, for example 1080x1920";
        return std::nullopt;
      }
      line.size = size;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Comes before the combination rules, so `--headless --help` shows the usage instead of
  // complaining about a missing --demo.
  if (line.help) return line;
  if (auto problem = CombinationProblem(line, given)) {
    error = *problem;
    return std::nullopt;
  }
  return line;
}

// Both failures and --help become a message with an exit code here, so the caller has one place to
// look before starting anything.
StartDecision DecideStart(const std::vector<std::string>& args) {
  StartDecision decision;
  std::string error;
  auto line = ParseCommandLine(args, error);
  if (!line) {
    decision.exitCode = 2;
    decision.message = "fenzo: " + error + "\n" + Usage();
  } else if (line->help) {
    decision.exitCode = 0;
    decision.message = Usage();
  } else {
    // `exitCode` stays empty on this path, and that is what tells the caller to go on and run.
    decision.options = *line;
  }
  return decision;
}

}  // namespace Fenzo
