// Tweens on the virtual clock: when they start, step and complete, scaled time, tweens made by
// callbacks, scale tweens, cancelling, and the silent end of a tween whose object is destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::TweenCallbacks;
using platform::TweenRunner;

// Counts callbacks and keeps the values reported.
struct Record {
  int starts = 0;
  int completes = 0;
  int64_t completedAtFrame = -1;
  std::vector<glm::vec2> values;

  TweenCallbacks<glm::vec2> Callbacks(const Engine& engine) {
    return {[this] { ++starts; }, [this](const glm::vec2& v) { values.push_back(v); },
            [this, &engine] {
              ++completes;
              completedAtFrame = engine.Time().frameCount;
            }};
  }
};

// Starts a tween from its Update in a chosen frame, as game code does.
class Starter : public platform::Component {
 public:
  std::function<void()> once;

 protected:
  void Update() override {
    if (once) std::exchange(once, nullptr)();
  }
};

class Tweens : public ::testing::Test {
 protected:
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_.RunFrame();
  }

  Engine engine_{{.virtualClock = true, .framesPerSecond = 60}};
  TweenRunner tweens_{engine_};
  SceneObject& card_ = engine_.CreateObject("Card");
  Record record_;
};

TEST_F(Tweens, AHalfSecondTweenCompletesAfterThirtyFramesWithTheEndValue) {
  tweens_.Value(card_, glm::vec2(0, 0), glm::vec2(300, -60), 0.5f, record_.Callbacks(engine_));
  EXPECT_EQ(tweens_.RunningCount(), 1u);
  RunFrames(29);
  EXPECT_EQ(record_.starts, 1);
  EXPECT_EQ(record_.completes, 0);
  ASSERT_EQ(record_.values.size(), 29u);
  EXPECT_FLOAT_EQ(record_.values[14].x, 150.0f);  // frame 15 of 30: halfway, linearly
  EXPECT_FLOAT_EQ(record_.values[14].y, -30.0f);

  engine_.RunFrame();
  EXPECT_EQ(record_.completes, 1);
  EXPECT_EQ(record_.completedAtFrame, 30);
  EXPECT_EQ(record_.values.back(), glm::vec2(300, -60));
  EXPECT_EQ(tweens_.RunningCount(), 0u);
  RunFrames(5);
  EXPECT_EQ(record_.values.size(), 30u);
}

TEST_F(Tweens, ATweenMadeDuringAFrameStartsThereAtItsStartValue) {
  auto& starter = card_.AddComponent<Starter>();
  RunFrames(10);
  starter.once = [&] {
    tweens_.Value(card_, glm::vec2(5, 5), glm::vec2(10, 5), 10.0f / 60.0f,
                  record_.Callbacks(engine_));
  };
  engine_.RunFrame();  // frame 11
  EXPECT_EQ(record_.starts, 1);
  ASSERT_EQ(record_.values.size(), 1u);
  EXPECT_EQ(record_.values[0], glm::vec2(5, 5));
  RunFrames(10);
  EXPECT_EQ(record_.completedAtFrame, 21);
}

TEST_F(Tweens, TweensStandStillWhileTheTimeScaleIsZero) {
  tweens_.Value(card_, glm::vec2(0), glm::vec2(1), 0.5f, record_.Callbacks(engine_));
  RunFrames(10);
  engine_.SetTimeScale(0.0f);
  RunFrames(12);
  glm::vec2 frozen = record_.values.back();
  EXPECT_EQ(record_.values[record_.values.size() - 12], frozen);
  engine_.SetTimeScale(1.0f);
  RunFrames(20);
  EXPECT_EQ(record_.completedAtFrame, 42);
}

TEST_F(Tweens, ATweenWhoseObjectIsDestroyedEndsSilently) {
  tweens_.Value(card_, glm::vec2(0), glm::vec2(1), 0.5f, record_.Callbacks(engine_));
  RunFrames(5);
  engine_.Destroy(card_);  // same frame: the tween phase already sees it going
  RunFrames(40);
  EXPECT_EQ(record_.values.size(), 5u);
  EXPECT_EQ(record_.completes, 0);
  EXPECT_EQ(tweens_.RunningCount(), 0u);
}

TEST_F(Tweens, CancellingEndsTweensSilently) {
  Record other;
  tweens_.Value(card_, glm::vec2(0), glm::vec2(1), 0.5f, record_.Callbacks(engine_));
  auto second = tweens_.Value(card_, glm::vec2(0), glm::vec2(1), 0.5f, other.Callbacks(engine_));
  RunFrames(3);
  tweens_.Cancel(second);
  EXPECT_FALSE(tweens_.IsRunning(second));
  EXPECT_EQ(tweens_.RunningCount(), 1u);
  RunFrames(3);
  EXPECT_EQ(other.values.size(), 3u);

  // Cancelling every tween from a callback stops the rest of the pass too.
  Record third;
  tweens_.Value(card_, 0.0f, 1.0f, 0.5f, {[&] { tweens_.CancelAll(); }, nullptr, nullptr});
  tweens_.Value(card_, glm::vec2(0), glm::vec2(1), 0.5f, third.Callbacks(engine_));
  RunFrames(40);
  EXPECT_EQ(record_.completes, 0);
  EXPECT_EQ(third.starts, 0);
  EXPECT_EQ(tweens_.RunningCount(), 0u);
}

TEST_F(Tweens, AFlipOfTwoChainedScaleTweensTakesTwiceItsTime) {
  // Half a flip to a scale of 0, then back to the vertical scale, started by the completion.
  card_.transform().localScale = {0.45f, 0.45f, 0.0f};
  const float time = 0.25f;
  bool flipped = false;
  tweens_.ScaleX(card_, 0.0f, time, {nullptr, nullptr, [&] {
                                       flipped = true;
                                       tweens_.ScaleX(card_, card_.transform().localScale.y, time);
                                     }});
  RunFrames(15);
  EXPECT_TRUE(flipped);
  EXPECT_EQ(card_.transform().localScale.x, 0.0f);
  RunFrames(14);
  EXPECT_LT(card_.transform().localScale.x, 0.45f);
  engine_.RunFrame();  // frame 30 = 2 x 0.25 s
  EXPECT_EQ(card_.transform().localScale, glm::vec3(0.45f, 0.45f, 0.0f));
  EXPECT_EQ(tweens_.RunningCount(), 0u);
}

TEST_F(Tweens, AScaleTweenStartsFromTheScaleAtItsStart) {
  tweens_.Scale(card_, glm::vec3(2), 0.5f);
  card_.transform().localScale = glm::vec3(0.5f);  // changed before the first step
  RunFrames(15);
  EXPECT_NEAR(card_.transform().localScale.x, 1.25f, 1e-5f);
  RunFrames(15);
  EXPECT_EQ(card_.transform().localScale, glm::vec3(2));
}

TEST_F(Tweens, AZeroLengthTweenStartsStepsAndCompletesInOneFrame) {
  tweens_.Value(card_, glm::vec2(0), glm::vec2(7, 8), 0.0f, record_.Callbacks(engine_));
  engine_.RunFrame();
  EXPECT_EQ(record_.starts, 1);
  EXPECT_EQ(record_.values, std::vector<glm::vec2>{glm::vec2(7, 8)});
  EXPECT_EQ(record_.completedAtFrame, 1);
}

}  // namespace
