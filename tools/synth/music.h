#pragma once
// The background music: one seamless loop. Every note is rendered onto a circular buffer and
// the reverb and the final tone filter run over the loop twice, so whatever rings past the end
// is already sounding at the start and the last sample runs straight into the first.

#include <optional>

#include "tools/synth/dsp.h"
#include "tools/synth/score.h"

namespace synth {

inline constexpr int kMusicBeatsPerMinute = 84;
// 84 beats a minute is exactly 31500 samples a beat, so bars fall on whole samples.
inline constexpr int kSamplesPerBeat = kSampleRate * 60 / kMusicBeatsPerMinute;
inline constexpr int kMusicBars = 32;
inline constexpr int kMusicLoopSamples = kMusicBars * 4 * kSamplesPerBeat;

static_assert(kSampleRate * 60 % kMusicBeatsPerMinute == 0, "a beat must be whole samples");

// The loop, not yet levelled. With `only`, just that part (with its share of the reverb), for
// checking the balance.
Stereo RenderMusic(std::optional<Part> only = std::nullopt);

}  // namespace synth
