/*
 * Turns the seat and difficulty enumerators into their declared names, as string literals the
 * caller never frees.
 */
#include "players/player_types.h"

namespace Fenzo {

const char* ToString(PlayerType type) {
  switch (type) {
    case PlayerType::LocalPlayer:
      return "LocalPlayer";
    case PlayerType::Opponent:
      return "Opponent";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

const char* ToString(AIdifficulty difficulty) {
  switch (difficulty) {
    case AIdifficulty::Easy:
      return "Easy";
    case AIdifficulty::Medium:
      return "Medium";
    case AIdifficulty::Hard:
      return "Hard";
  }
  return "";
}

}  // namespace Fenzo
