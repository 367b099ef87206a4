#include "app/command_line.h"

#include <cstdlib>

namespace Fenzo {

const char* Usage() {
  return "usage: fenzo [--headless --demo] [--seed S] [--difficulty Easy|Medium|Hard] [--minutes "
         "M]\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--demo") {
      line.demo = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--seed") {
      auto* v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      line.seed = std::strtoull(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0') {
        error = "--seed takes a whole number";
        return std::nullopt;
      }
    } else if (arg == "--difficulty") {
      auto* v = value();
      if (!v) return std::nullopt;
      if (*v == "Easy")
        line.difficulty = AIdifficulty::Easy;
      else if (*v == "Medium")
        line.difficulty = AIdifficulty::Medium;
      else if (*v == "Hard")
        line.difficulty = AIdifficulty::Hard;
      else {
        error = "--difficulty takes Easy, Medium or Hard";
        return std::nullopt;
      }
    } else if (arg == "--minutes") {
      auto* v = value();
      if (!v) return std::nullopt;
      char* end = nullptr;
      line.minutes = std::strtod(v->c_str(), &end);
      if (v->empty() || *end != '\0' || line.minutes <= 0) {
        error = "--minutes takes a positive number";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace Fenzo
