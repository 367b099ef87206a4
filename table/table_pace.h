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

// How a drop answers, drawn over the match's own moves (nothing waits for either):
// a played card, once on its pile, settles: its scale presses in by kSettleDepth over the first
// kSettlePressShare of kSettleSeconds and eases back to rest.
inline constexpr float kSettleSeconds = 0.18f;
inline constexpr float kSettleDepth = 0.06f;
inline constexpr float kSettlePressShare = 0.3f;
// A refused card, back at its slot, shakes: kShakeSwings turns either way about its centre,
// up to kShakeDegrees and dying out, in kShakeSeconds.
inline constexpr float kShakeSeconds = 0.3f;
inline constexpr float kShakeDegrees = 6.0f;
inline constexpr float kShakeSwings = 2.0f;

// One-shot volumes.
inline constexpr float kButtonTapVolume = 0.5f;
inline constexpr float kRightDropVolume = 0.7f;
inline constexpr float kWrongDropVolume = 0.7f;
inline constexpr float kCardSlideVolume = 0.5f;
inline constexpr float kGameLostVolume = 0.5f;
inline constexpr float kGameWonVolume = 0.7f;

}  // namespace Fenzo::table_pace
