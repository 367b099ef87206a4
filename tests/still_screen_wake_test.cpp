// A still window sleeps until the next frame is needed: the engine says when that is, leaving out
// the input and drawing the window answers for itself, and what other threads post wakes it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "platform/engine.h"
#include "platform/frame_thread_queue.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

using platform::Engine;
using platform::kNoWake;
using platform::SecondsToNanos;

class SecondsWaiter : public platform::Component {
 public:
  platform::Sequence WaitFor(double seconds) { co_await platform::WaitForSeconds{seconds}; }
  // Its update reacts to nothing but state changing.
  int64_t UpdateIdleUntil() const override { return kUpdateFollowsState; }
};

class EveryFrame : public platform::Component {
 protected:
  void Update() override {}
};

platform::Task<> WaitThenStop(double seconds) {
  co_await platform::Delay(seconds);
}

platform::Task<> WaitThenNote(double seconds, bool& done) {
  co_await platform::Delay(seconds);
  done = true;
}

struct StillCase {
  const char* what;
  // Sets the engine up, two frames in; may keep what it made alive in `keep`.
  std::function<void(Engine&, std::shared_ptr<void>& keep)> arrange;
  double dueSeconds;  // after the frame that set it up; < 0: at once; > 100: never
};

class NextFrameNeededAt : public ::testing::TestWithParam<StillCase> {};

TEST_P(NextFrameNeededAt, AnswersTheEarliestThingDue) {
  Engine engine;
  // A window's input and drawing say they need every frame; the window answers for them.
  engine.Phases().input = [] {};
  engine.Phases().draw = [] {};
  engine.Phases().inputWake = [] { return int64_t{0}; };
  engine.Phases().drawWake = [] { return int64_t{0}; };
  std::shared_ptr<void> keep;
  engine.RunFrame();
  const int64_t arrangedAt = engine.Time().realNanos;
  GetParam().arrange(engine, keep);
  engine.RunFrame();
  engine.RunFrame();  // the frame after the one that ran what was set up
  const double due = GetParam().dueSeconds;
  const int64_t expected = due < 0 ? 0 : due > 100 ? kNoWake : arrangedAt + SecondsToNanos(due);
  EXPECT_EQ(engine.NextFrameNeededAt(), expected) << GetParam().what;
  EXPECT_EQ(engine.NextWake(), 0) << "the phases still answer for headless skipping";
}

INSTANTIATE_TEST_SUITE_P(
    StillScreens, NextFrameNeededAt,
    ::testing::Values(StillCase{"nothing waits", [](Engine&, std::shared_ptr<void>&) {}, 1000},
                      StillCase{"a real-time wait of a second",
                                [](Engine&, std::shared_ptr<void>& keep) {
                                  keep = std::make_shared<platform::Task<>>(WaitThenStop(1.0));
                                },
                                1.0},
                      StillCase{"a sequence waiting 2 s of game time at scale 1",
                                [](Engine& engine, std::shared_ptr<void>&) {
                                  auto& waiter =
                                      engine.CreateObject("W").AddComponent<SecondsWaiter>();
                                  waiter.StartSequence(waiter.WaitFor(2.0));
                                },
                                2.0},
                      StillCase{"a sequence waiting game time at scale 0: never, unless it thaws",
                                [](Engine& engine, std::shared_ptr<void>&) {
                                  engine.SetTimeScale(0.0f);
                                  auto& waiter =
                                      engine.CreateObject("W").AddComponent<SecondsWaiter>();
                                  waiter.StartSequence(waiter.WaitFor(2.0));
                                },
                                1000},
                      StillCase{"a sequence at half speed: every frame",
                                [](Engine& engine, std::shared_ptr<void>&) {
                                  engine.SetTimeScale(0.5f);
                                  auto& waiter =
                                      engine.CreateObject("W").AddComponent<SecondsWaiter>();
                                  waiter.StartSequence(waiter.WaitFor(2.0));
                                },
                                -1},
                      StillCase{"a running tween",
                                [](Engine& engine, std::shared_ptr<void>& keep) {
                                  auto tweens = std::make_shared<platform::TweenRunner>(engine);
                                  tweens->Value(engine.CreateObject("Card"), 0.0f, 1.0f, 5.0f, {});
                                  keep = tweens;
                                },
                                -1},
                      StillCase{"a component that has not said when it acts",
                                [](Engine& engine, std::shared_ptr<void>&) {
                                  engine.CreateObject("Busy").AddComponent<EveryFrame>();
                                },
                                -1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(NextFrameNeededAt, IsDueAtOnceWhileSomethingPostedWaitsToRun) {
  Engine engine;
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameNeededAt(), kNoWake);
  engine.FromOtherThreads()->Post([] {});
  EXPECT_EQ(engine.NextFrameNeededAt(), 0);
  engine.RunFrame();  // runs it, which counts as a change for the next frame's updates
  EXPECT_EQ(engine.NextFrameNeededAt(), 0);
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameNeededAt(), kNoWake);
}

TEST(NextFrameNeededAt, ARealTimeWaitWakesInTheFrameItIsDue) {
  // Sleeping until the answer and running a frame then resumes the wait there, every time.
  Engine engine;
  engine.RunFrame();
  bool done = false;
  auto wait = WaitThenNote(0.5, done);
  engine.RunFrame();
  const int64_t due = engine.NextFrameNeededAt();
  ASSERT_NE(due, 0);
  ASSERT_NE(due, kNoWake);
  const int64_t frame = SecondsToNanos(1.0 / 60.0);
  while (engine.Time().realNanos + frame < due) engine.RunFrame();
  EXPECT_FALSE(done);
  engine.RunFrame();  // the first frame at or past the answer
  EXPECT_TRUE(done);
  EXPECT_GE(engine.Time().realNanos, due);
}

TEST(FrameThreadQueueWakeUp, EveryPostCallsItUntilItIsCleared) {
  platform::FrameThreadQueue queue;
  std::atomic<int> wakes = 0;
  queue.SetWakeUp([&] { ++wakes; });
  queue.Post([] {});
  queue.Post([] {});
  queue.SetWakeUp(nullptr);
  queue.Post([] {});
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(queue.RunPosted(), 3u);
}

// A still screen with nothing due waits for ever: these would hang the suite if a wake were lost.
constexpr double kForEver = std::numeric_limits<double>::infinity();

TEST(DisplayWake, AWakeBeforeTheWaitEndsItAtOnce) {
  using namespace platform::video;
  auto display = Display::Open({.backend = Backend::Offscreen, .size = {64, 64}});
  for (double seconds : {30.0, kForEver}) {
    display->WakeFromAnyThread();
    const auto start = std::chrono::steady_clock::now();
    display->WaitForInput(seconds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(DisplayWake, AWakeFromAnotherThreadEndsAWaitForEver) {
  using namespace platform::video;
  auto display = Display::Open({.backend = Backend::Offscreen, .size = {64, 64}});
  std::thread waker([&] { display->WakeFromAnyThread(); });
  display->WaitForInput(kForEver);
  waker.join();
}

// SDL hears Ctrl+C or a session's SIGTERM only when it looks at its events: the wait must end.
TEST(DisplayWake, AQuitSignalEndsTheWaitAndQuits) {
  using namespace platform::video;
  auto display = Display::Open({.backend = Backend::Offscreen, .size = {64, 64}});
  ASSERT_TRUE(display);
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Engine engine;
    std::raise(signal);
    const auto start = std::chrono::steady_clock::now();
    display->WaitForInput(kForEver);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    display->PollEvents(engine);
    EXPECT_TRUE(engine.QuitRequested());
  }
}

TEST(DisplayWake, AFrameThatQuitsEndsWithoutASleep) {
  using namespace platform::video;
  Engine engine(platform::EngineOptions{.virtualClock = false});
  platform::ui::UiSystem ui(engine,
                            Display::Open({.backend = Backend::Offscreen, .size = {64, 64}}));
  engine.RunFrame();  // the first picture
  engine.Quit();
  const auto start = std::chrono::steady_clock::now();
  engine.RunFrame();  // nothing to draw and nothing due: a still screen, which would sleep
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
