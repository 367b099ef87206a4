/*
 * Feeds a mono sample through a pre-delay, then for each side through eight parallel combs and
 * four all-passes in series. Each delay line is a ring buffer read before it is overwritten, so
 * its length is its delay in samples. State carries over between calls, so samples must arrive in
 * order.
 */
#include "tools/synth/reverb.h"

#include <algorithm>

#include "tools/synth/dsp.h"

namespace synth {
namespace {

constexpr int kCombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTunings[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
// Keeps the sum of eight resonant combs in range.
constexpr float kInputGain = 0.015f;

}  // namespace

float Reverb::Comb::Process(float in, float feedback, float damp) {
  const float out = line[at];
  // A one-pole low-pass inside the feedback loop, so highs lose more than lows on each trip round.
  store = out * (1.0f - damp) + store * damp;
  line[at] = in + store * feedback;
  if (++at == line.size()) at = 0;
  return out;
}

float Reverb::AllPass::Process(float in) {
  const float delayed = line[at];
  const float out = delayed - in;
  line[at] = in + delayed * 0.5f;
  if (++at == line.size()) at = 0;
  return out;
}

// A roomSize of 0 to 1 maps to a feedback of 0.7 to 0.98, below 1 so the tail dies away; the
// music's 0.78 gives about 0.918.
Reverb::Reverb(const ReverbSettings& settings)
    : feedback_(static_cast<float>(0.7 + 0.28 * settings.roomSize)),
      damp_(static_cast<float>(settings.damping * 0.4)),
      preDelay_(static_cast<size_t>(std::max(1, SecondsToSamples(settings.preDelaySeconds))),
                0.0f) {
  for (int tuning : kCombTunings) {
    combsLeft_.push_back({std::vector<float>(tuning, 0.0f)});
    combsRight_.push_back({std::vector<float>(tuning + kStereoSpread, 0.0f)});
  }
  for (int tuning : kAllPassTunings) {
    allPassLeft_.push_back({std::vector<float>(tuning, 0.0f)});
    allPassRight_.push_back({std::vector<float>(tuning + kStereoSpread, 0.0f)});
  }
}

void Reverb::Process(float in, float& left, float& right) {
  const float delayed = preDelay_[preDelayAt_];
  preDelay_[preDelayAt_] = in * kInputGain;
  if (++preDelayAt_ == preDelay_.size()) preDelayAt_ = 0;

  float l = 0.0f;
  float r = 0.0f;
  for (auto& comb : combsLeft_) l += comb.Process(delayed, feedback_, damp_);
  for (auto& comb : combsRight_) r += comb.Process(delayed, feedback_, damp_);
  for (auto& pass : allPassLeft_) l = pass.Process(l);
  for (auto& pass : allPassRight_) r = pass.Process(r);
  // Overwrites the outputs with wet signal alone; the caller does the mixing.
  left = l;
  right = r;
}

}  // namespace synth
