#pragma once
// A player's pace in one place: the delayed moves of the opening and of extra cards (real
// time), and the computer opponent's waits as shares of its difficulty's pace.

namespace Fenzo::player_pace {

// The opening card leaves the draw pile this long after the three hand cards.
inline constexpr float kOpeningCardDelay = 2.0f;
// An extra card reaches its center pile this long after the stalemate was found.
inline constexpr float kExtraCardDelay = 1.0f;
// The computer waits this share of its pace between a play and the refill.
inline constexpr float kRefillShareOfPace = 0.5f;

}  // namespace Fenzo::player_pace
