#pragma once
// The match's pace in one place: every wait of the countdown, the extra-card prompt, the pause
// and the result sequence, and the music volumes. Sequences wait in scaled game time; the
// pause poll waits in real time.

namespace Fenzo::match_pace {

// Countdown: how often it looks for the opening cards, the settle before "3", one number.
inline constexpr double kOpeningCardsPoll = 0.5;
inline constexpr double kBeforeCountdown = 0.5;
inline constexpr double kCountdownStep = 1.0;

// Extra-card prompt: silence before "3", then one number.
inline constexpr double kBeforeExtraCardPrompt = 2.0;
inline constexpr double kExtraCardPromptStep = 1.0;

// Pause: how often the pause wait looks for flights still landing (real time).
inline constexpr float kPausePoll = 0.5f;

// Result sequence: the transition clip's cover, then how often a stars clip is checked.
inline constexpr double kResultTransition = 0.75;
inline constexpr double kStarsPoll = 0.5;
inline constexpr int kStarsParkedFrame = 35;

// Music: a paused match plays it at half the normal volume (Game::MUSICVOLUME).
inline constexpr float kPausedMusicShare = 0.5f;

}  // namespace Fenzo::match_pace
