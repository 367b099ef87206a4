#pragma once
// A person in front of a full-screen ad: reads it for a moment, then taps its close control.

#include <limits>
#include <optional>

#include "platform/ads/desktop_ad_service.h"
#include "platform/engine.h"
#include "platform/ui/input.h"

namespace Fenzo {

class AdReader {
 public:
  static constexpr double kReadingSeconds = 2.0;

  // After each frame; answers whether it closed an ad. Where the close control is on the
  // screen is found only when it is touched.
  bool Step(const platform::Engine& engine, double now) {
    if (!platform::ads::FindAdCloseControl(engine)) {
      seenAt_.reset();
      return false;
    }
    if (!seenAt_) seenAt_ = now;
    if (now - *seenAt_ < kReadingSeconds) return false;
    auto close = platform::ads::AdCloseControlScreenPoint(engine);
    if (!close) {
      seenAt_.reset();
      return false;
    }
    platform::input::InjectPress(*close, 0);
    platform::input::InjectRelease(*close, 0);
    seenAt_.reset();
    ++closed_;
    return true;
  }
  int closed() const { return closed_; }
  // When Step next acts by itself (seconds): the end of the reading of an ad that is up.
  double NextStepAt() const {
    return seenAt_ ? *seenAt_ + kReadingSeconds : std::numeric_limits<double>::infinity();
  }

 private:
  std::optional<double> seenAt_;
  int closed_ = 0;
};

}  // namespace Fenzo
