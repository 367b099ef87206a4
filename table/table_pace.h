#pragma once
// The table's feel in one place: the card flights (most are a number of frames long, so they
// look the same at any frame rate) and the volumes of the effects.

namespace Fenzo::table_pace {

// Most flights (refills, the computer's plays, extra cards) last this many frames.
inline constexpr float kCardFlightFrames = 10.0f;
// Each of the three opening hand cards glides into its slot in this many seconds.
inline constexpr float kDealSeconds = 0.5f;
// A played card's glide onto its pile, in frames (Δ × this).
inline constexpr float kDropGlideFrames = 5.0f;

// One-shot volumes.
inline constexpr float kButtonTapVolume = 0.5f;
inline constexpr float kRightDropVolume = 0.7f;
inline constexpr float kWrongDropVolume = 0.7f;
inline constexpr float kCardSlideVolume = 0.5f;
inline constexpr float kGameLostVolume = 0.5f;
inline constexpr float kGameWonVolume = 0.7f;

}  // namespace Fenzo::table_pace
