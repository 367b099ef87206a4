#pragma once
// Time as game code sees it, read from the running engine: the time scale (1, or 0 while a
// paused match is frozen), the duration of the last frame (scaled and unscaled), game time
// (which stands still while the scale is 0) and real time.

#include <cstdint>

namespace platform {

struct FrameTime {
  int64_t realNanos = 0;
  int64_t gameNanos = 0;
  int64_t unscaledDeltaNanos = 0;
  int64_t deltaNanos = 0;
  float scale = 1.0f;
  int64_t frameCount = 0;
};

namespace time {

float TimeScale();
void SetTimeScale(float scale);
// Scaled duration of the last frame, in seconds.
float DeltaTime();
float UnscaledDeltaTime();
// Scaled seconds since the engine started.
double GameTime();
// Real seconds since the engine started.
double RealTime();
int64_t FrameCount();

}  // namespace time
}  // namespace platform
