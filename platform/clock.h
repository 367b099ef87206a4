#pragma once
// The source of time for the frame loop: the wall clock, or a virtual clock that advances by a
// fixed step per frame so that tests and headless runs are exact and fast.

#include <chrono>
#include <cstdint>

namespace platform {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

inline int64_t SecondsToNanos(double seconds) {
  return static_cast<int64_t>(seconds * kNanosPerSecond + (seconds >= 0 ? 0.5 : -0.5));
}
inline double NanosToSeconds(int64_t nanos) {
  return static_cast<double>(nanos) / kNanosPerSecond;
}

class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of every frame; returns the frame's time since the clock began.
  virtual int64_t AdvanceToNextFrame() = 0;
  virtual bool IsVirtual() const = 0;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}
  // Frame times are computed from the frame index, never accumulated, so they never drift:
  // at 60 fps frame 120 is exactly 2 s.
  int64_t AdvanceToNextFrame() override {
    ++frame_;
    return frame_ * kNanosPerSecond / framesPerSecond_;
  }
  bool IsVirtual() const override { return true; }
  int framesPerSecond() const { return framesPerSecond_; }

  // The time of frame `frame` (frame 1 is the first), as AdvanceToNextFrame gives it.
  int64_t TimeOfFrame(int64_t frame) const { return frame * kNanosPerSecond / framesPerSecond_; }
  // The first frame whose time is at or after `nanos`.
  int64_t FirstFrameAtOrAfter(int64_t nanos) const {
    if (nanos <= 0) return 0;
    int64_t frame = nanos * framesPerSecond_ / kNanosPerSecond;
    while (TimeOfFrame(frame) < nanos) ++frame;
    return frame;
  }
  int64_t Frame() const { return frame_; }
  // Moves on as if frames up to `frame` had passed: the next frame is `frame` + 1.
  void SkipTo(int64_t frame) {
    if (frame > frame_) frame_ = frame;
  }

 private:
  int framesPerSecond_;
  int64_t frame_ = 0;
};

class WallClock final : public Clock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  int64_t AdvanceToNextFrame() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start_)
        .count();
  }
  bool IsVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
