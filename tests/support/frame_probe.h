#pragma once
// Counts the coroutine frames that are alive: put one in a coroutine's body and the count
// drops back once the coroutine frame is freed; a count left over is a leaked frame.

namespace test_support {

struct FrameProbe {
  static inline int alive = 0;
  FrameProbe() { ++alive; }
  ~FrameProbe() { --alive; }
  FrameProbe(const FrameProbe&) = delete;
  FrameProbe& operator=(const FrameProbe&) = delete;
};

}  // namespace test_support
