#pragma once
// Final touches every clip gets before it is written: edge fades against clicks, DC removal,
// and a gain that brings it to a target loudness without letting the peak pass a ceiling.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

// Half-cosine fades so the first and last samples are exactly zero.
inline void FadeEdges(Mono& clip, double fadeInSeconds, double fadeOutSeconds) {
  const int n = static_cast<int>(clip.size());
  if (n == 0) return;
  const int in = std::min(n, std::max(1, SecondsToSamples(fadeInSeconds)));
  const int out = std::min(n, std::max(1, SecondsToSamples(fadeOutSeconds)));
  for (int i = 0; i < in; ++i) clip[i] *= static_cast<float>(SmoothRise(i, in));
  for (int i = 0; i < out; ++i) clip[n - 1 - i] *= static_cast<float>(SmoothRise(i, out));
}

// A 20 Hz high-pass: an offset would turn the first and last samples into steps.
inline void RemoveDc(Mono& clip) {
  Biquad filter = Biquad::HighPass(20.0, 0.707);
  for (float& s : clip) s = static_cast<float>(filter.Process(s));
}

inline double Peak(const Mono& clip) {
  double peak = 0.0;
  for (float s : clip) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

inline double Peak(const Stereo& audio) {
  return std::max(Peak(audio.left), Peak(audio.right));
}

// Roughly the ear's weighting used by broadcast loudness meters: a gentle lift above 1.5 kHz
// and a roll-off of the deep lows.
inline Mono LoudnessWeighted(const Mono& clip) {
  Biquad shelf = Biquad::HighShelf(1500.0, 4.0);
  Biquad lows = Biquad::HighPass(38.0, 0.5);
  Mono out(clip.size());
  for (size_t i = 0; i < clip.size(); ++i)
    out[i] = static_cast<float>(lows.Process(shelf.Process(clip[i])));
  return out;
}

// The loudest `windowSeconds` of a clip, weighted, in dB of full scale. A clip shorter than
// the window counts as padded with silence, as a short sound is heard as quieter.
inline double ShortTermLoudnessDb(const Mono& clip, double windowSeconds = 0.1) {
  const Mono weighted = LoudnessWeighted(clip);
  const size_t window = static_cast<size_t>(std::max(1, SecondsToSamples(windowSeconds)));
  std::vector<double> energy(weighted.size() + 1, 0.0);
  for (size_t i = 0; i < weighted.size(); ++i)
    energy[i + 1] = energy[i] + double(weighted[i]) * weighted[i];
  double loudest = 0.0;
  if (weighted.size() <= window) {
    loudest = energy.back();
  } else {
    for (size_t end = window; end < energy.size(); ++end)
      loudest = std::max(loudest, energy[end] - energy[end - window]);
  }
  return 10.0 * std::log10(std::max(loudest / window, 1e-24));
}

// Weighted mean loudness of a whole track, both channels, in dB of full scale.
inline double IntegratedLoudnessDb(const Stereo& audio) {
  double sum = 0.0;
  for (const Mono* channel : {&audio.left, &audio.right}) {
    for (float s : LoudnessWeighted(*channel)) sum += double(s) * s;
  }
  const double count = std::max<double>(1.0, double(audio.left.size() + audio.right.size()));
  return 10.0 * std::log10(std::max(sum / count, 1e-24));
}

// The gain that reaches `targetDb` from `currentDb`, unless that would push the peak past
// `ceilingDb`; then the ceiling wins.
inline double LevelGain(double currentDb, double targetDb, double peak, double ceilingDb) {
  const double wanted = DbToGain(targetDb - currentDb);
  if (peak <= 0.0) return wanted;
  return std::min(wanted, DbToGain(ceilingDb) / peak);
}

inline void Scale(Mono& clip, double gain) {
  for (float& s : clip) s = static_cast<float>(s * gain);
}

inline void Scale(Stereo& audio, double gain) {
  Scale(audio.left, gain);
  Scale(audio.right, gain);
}

}  // namespace synth
