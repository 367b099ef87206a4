#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

namespace Fenzo {

const char* Usage() {
  return "usage: fenzo [options]\n"
         "  (no options)           play in a window\n"
         "  --headless --demo      the computer opponent plays alone, on a virtual clock\n"
         "  --headless --autoplay  a built-in player races the computer, on a virtual clock\n"
         "  --matches N            autoplay this many matches (1)\n"
         "  --seed S               repeatable run: the same deals and the same opponent\n"
         "  --difficulty D         Easy, Medium or Hard\n"
         "  --minutes M            virtual minutes a demo runs or a match may last (3)\n"
         "  --screenshot FILE --at SECONDS   save the frame at that virtual time as PNG\n"
         "  --on SCREEN            with --autoplay: shoot SECONDS after a screen appears:\n"
         "                         pause, extra-card, win, loss or draw\n"
         "  --pauses               autoplay pauses and resumes at random moments\n"
         "  --safe-area T,B,L,R    simulate a phone's cut-outs: insets in pixels\n"
         "  --size WxH             screen size in pixels (540x960)\n"
         "  --log                  print the log, each line with its time\n";
}

namespace {

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

bool ParseSize(const std::string& text, glm::ivec2& out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long w = std::strtol(text.substr(0, x).c_str(), &end, 10);
  if (*end != '\0') return false;
  long h = std::strtol(text.substr(x + 1).c_str(), &end, 10);
  if (*end != '\0') return false;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string* value = nullptr;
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
    } else if (arg == "--exit-after-first-frame") {
      line.exitAfterFirstFrame = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--matches") {
      if (!takeValue()) return std::nullopt;
      if (!ParseNumber(*value, number) || number < 1 || number != static_cast<int>(number)) {
        error = "--matches takes a whole number of at least 1";
        return std::nullopt;
      }
      line.matches = static_cast<int>(number);
    } else if (arg == "--seed") {
      if (!takeValue()) return std::nullopt;
      char* end = nullptr;
      line.seed = std::strtoull(value->c_str(), &end, 10);
      if (value->empty() || *end != '\0') {
        error = "--seed takes a whole number";
        return std::nullopt;
      }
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
      if (!takeValue()) return std::nullopt;
      if (!ParseNumber(*value, number) || number < 0 || (arg == "--minutes" && number == 0)) {
        error = arg + " takes a positive number";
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
      if (std::sscanf(value->c_str(), "%f,%f,%f,%f%c", &insets.x, &insets.y, &insets.z, &insets.w,
                      &extra) != 4 ||
          insets.x < 0 || insets.y < 0 || insets.z < 0 || insets.w < 0 || insets.x > 4096 ||
          insets.y > 4096 || insets.z > 4096 || insets.w > 4096) {
        error = "--safe-area takes TOP,BOTTOM,LEFT,RIGHT in pixels, for example 80,40,0,0";
        return std::nullopt;
      }
      line.safeArea = insets;
    } else if (arg == "--pauses") {
      line.pauses = true;
    } else if (arg == "--on") {
      if (!takeValue()) return std::nullopt;
      if (*value != "pause" && *value != "extra-card" && *value != "win" && *value != "loss" &&
          *value != "draw") {
        error = "--on takes pause, extra-card, win, loss or draw";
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
  return line;
}

}  // namespace Fenzo
