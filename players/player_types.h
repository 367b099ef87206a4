#pragma once
// Seat and difficulty enumerations shared by the match, the players and the home screen.

#include <cstdint>

namespace Fenzo {

enum class PlayerType : int32_t { LocalPlayer = 0, Opponent = 1 };

enum class AIdifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };

const char* ToString(PlayerType type);
// The declared name, or "" for a value outside the enumeration.
const char* ToString(AIdifficulty difficulty);

}  // namespace Fenzo
