#pragma once
// A particle effect: an emission switch and how many particles it emits per second.

#include "platform/component.h"

namespace platform {

// A value that is one constant, or drawn between two constants each time it is read.
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants };
  Mode mode = Mode::Constant;
  float constantMin = 0.0f;
  float constantMax = 10.0f;  // the value itself in Constant mode
};

class ParticleEmitter : public Component {
 public:
  bool emissionEnabled = true;
  MinMaxCurve rateOverTime;  // particles per second
};

}  // namespace platform
