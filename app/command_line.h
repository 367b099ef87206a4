#pragma once
// The program's options.

#include <optional>
#include <string>
#include <vector>

#include "players/player_types.h"

namespace Fenzo {

struct CommandLine {
  bool headless = false;
  bool demo = false;
  std::optional<unsigned long long> seed;
  std::optional<AIdifficulty> difficulty;
  double minutes = 3.0;
  bool help = false;
};

// Parses argv; on a malformed option returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
const char* Usage();

}  // namespace Fenzo
