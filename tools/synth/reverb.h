#pragma once
// A small stereo room: parallel damped combs into series all-passes, with a short pre-delay.
// Tunings are the classic ones for 44.1 kHz; the right channel's lines are a little longer so
// the two sides decorrelate into width.

#include <cstddef>
#include <vector>

namespace synth {

struct ReverbSettings {
  double roomSize = 0.8;  // 0..1: the combs' feedback, i.e. the tail's length
  double damping = 0.45;  // 0..1: how fast the highs die in the tail
  double preDelaySeconds = 0.02;
};

class Reverb {
 public:
  explicit Reverb(const ReverbSettings& settings);

  // One mono input sample in, one stereo pair of wet signal out.
  void Process(float in, float& left, float& right);

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0.0f;
    float Process(float in, float feedback, float damp);
  };
  struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float Process(float in);
  };

  float feedback_;
  float damp_;
  std::vector<float> preDelay_;
  size_t preDelayAt_ = 0;
  std::vector<Comb> combsLeft_, combsRight_;
  std::vector<AllPass> allPassLeft_, allPassRight_;
};

}  // namespace synth
