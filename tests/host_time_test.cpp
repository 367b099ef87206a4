// Time as game code reads it: frame durations, game time under the time scale, and which waits
// the scale holds.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/time.h"

namespace {

using platform::Engine;

struct ScaleCase {
  int framesPerSecond;
  float scale;
};

class HostTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HostTimeScale, FrameDurationsAndGameTimeFollowTheScaleWhileRealTimeDoesNot) {
  const ScaleCase& c = GetParam();
  Engine engine({.virtualClock = true, .framesPerSecond = c.framesPerSecond});
  platform::time::SetTimeScale(c.scale);
  for (int i = 0; i < 3; ++i) engine.RunFrame();

  const double frame = 1.0 / c.framesPerSecond;
  EXPECT_EQ(platform::time::TimeScale(), c.scale);
  EXPECT_NEAR(platform::time::UnscaledDeltaTime(), frame, 1e-6);
  EXPECT_NEAR(platform::time::DeltaTime(), c.scale * frame, 1e-6);
  EXPECT_NEAR(platform::time::RealTime(), 3 * frame, 1e-9);
  // Three frames at 30 a second and scale 0 leave RealTime at 0.1 and GameTime at 0, while
  // FrameCount still reaches 3.
  EXPECT_NEAR(platform::time::GameTime(), 3 * c.scale * frame, 1e-9);
  EXPECT_EQ(platform::time::FrameCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, HostTimeScale,
                         ::testing::Values(ScaleCase{60, 1.0f}, ScaleCase{60, 0.0f},
                                           ScaleCase{30, 1.0f}, ScaleCase{30, 0.0f}));

// Empty because a sequence is started through a component, and this one only has to be its owner.
class Clockwork : public platform::Component {};

platform::Sequence WaitGameSeconds(double seconds, bool& ended) {
  co_await platform::WaitForSeconds{seconds};
  ended = true;
}

platform::Task<> WaitRealSeconds(double seconds, bool& ended) {
  co_await platform::Delay(seconds);
  ended = true;
}

TEST(HostTime, AZeroScaleHoldsGameTimeWaitsButNotRealTimeWaits) {
  Engine engine({.virtualClock = true, .framesPerSecond = 60});
  auto& owner = engine.CreateObject("Pause").AddComponent<Clockwork>();
  bool gameWaitEnded = false;
  bool realWaitEnded = false;
  owner.StartSequence(WaitGameSeconds(1.0, gameWaitEnded));
  // The returned Task is dropped: calling the coroutine is enough to start the wait, and it ends
  // without anyone holding the Task.
  WaitRealSeconds(1.0, realWaitEnded);

  // The waits began before this call, but no frame has run since, so none of the game-time second
  // is used up when the scale drops to 0.
  engine.SetTimeScale(0);
  engine.RunFor(3.0);
  EXPECT_TRUE(realWaitEnded);
  EXPECT_FALSE(gameWaitEnded);
  EXPECT_EQ(platform::time::GameTime(), 0.0);

  // Back at scale 1 the game-time wait needs its whole second.
  engine.SetTimeScale(1);
  // These 59 frames give 59/60 of a second, and the 60th completes it. The three real seconds
  // spent at scale 0 count for nothing.
  for (int i = 0; i < 59; ++i) engine.RunFrame();
  EXPECT_FALSE(gameWaitEnded);
  engine.RunFrame();
  EXPECT_TRUE(gameWaitEnded);
}

}  // namespace
