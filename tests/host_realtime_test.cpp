// Real-time waits and tasks: due times on the virtual clock, cancellation, results and
// failures of awaited tasks, dropped tasks, and where continuations run.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cancellation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "platform/task.h"

#include "support/frame_probe.h"

namespace {

using platform::CancellationSource;
using platform::CancellationToken;
using platform::Delay;
using platform::Engine;
using platform::OperationCanceled;
using platform::Task;

// True from the input phase to the draw phase of a frame and false between frames, so a
// continuation run directly by a test's own call is told apart.
bool gInsideFrame = false;

using test_support::FrameProbe;

// Tests pass it to coroutines by reference, so it must outlive them. A frame of -1 means that End
// has not run.
struct Outcome {
  bool ended = false;
  bool cancelled = false;
  bool insideFrame = false;
  int64_t frame = -1;
};

void End(Outcome& out) {
  out.ended = true;
  out.insideFrame = gInsideFrame;
  out.frame = platform::time::FrameCount();
}

// Catches the cancellation itself, so a cancelled wait also reaches End: it shows as both ended
// and cancelled, and the task does not fail.
Task<> Wait(double seconds, CancellationToken token, Outcome& out) {
  FrameProbe probe;
  try {
    co_await Delay(seconds, token);
  } catch (const OperationCanceled&) {
    out.cancelled = true;
  }
  End(out);
}

Task<int> Answer(double seconds) {
  FrameProbe probe;
  co_await Delay(seconds);
  co_return 42;
}

// The exception leaves the coroutine body after the wait; it reaches whoever awaits the task, or
// the log if the task was dropped.
Task<int> Fail(double seconds) {
  FrameProbe probe;
  co_await Delay(seconds);
  throw std::runtime_error("no card left");
}

// Resumes in the real-time phase of the frame it was made in, if that phase ran it at all.
struct DueNow {
  // Always suspends, even though the due time has already come, so that the resumption has to go
  // through the real-time queue.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> continuation) const {
    Engine& engine = Engine::Current();
    // The due time is the current time of the frame. A pass that also took entries added while it
    // runs would resume this one at once.
    engine.Realtime().Schedule(engine.Time().realNanos, continuation);
  }
  void await_resume() const noexcept {}
};

class HostRealtime : public ::testing::Test {
 protected:
  // The input and draw callbacks bracket the real-time phase. A test that replaces either one
  // loses the meaning of gInsideFrame.
  explicit HostRealtime(int framesPerSecond = 60)
      : engine({.virtualClock = true, .framesPerSecond = framesPerSecond}) {
    // Marks the part of the frame around the real-time phase, to see where continuations run.
    engine.Phases().input = [] { gInsideFrame = true; };
    engine.Phases().draw = [] { gInsideFrame = false; };
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }

  // Checked once the engine is gone, as it ends what is still pending.
  struct LeakCheck {
    ~LeakCheck() { EXPECT_EQ(FrameProbe::alive, 0) << "a coroutine frame leaked"; }
  } leakCheck;
  // Must stay declared after leakCheck: members are destroyed in reverse order, so the engine goes
  // first and the check then sees what it left alive.
  Engine engine;
};

struct DueCase {
  int framesPerSecond;
  int startFrame;
  double seconds;
};

class HostDelayDue : public HostRealtime, public ::testing::WithParamInterface<DueCase> {
 protected:
  HostDelayDue() : HostRealtime(GetParam().framesPerSecond) {}
};

TEST_P(HostDelayDue, EndsInTheFrameThatReachesItsDueTimeAndNotBefore) {
  const DueCase& c = GetParam();
  RunFrames(c.startFrame);
  Outcome out;
  Task<> wait = Wait(c.seconds, {}, out);
  // The cast drops fractions, so the cases use times that make whole frames. At 60 frames per
  // second, 2.0 s begun at frame 7 is due at 7 + 120 = 127; the test runs 119 frames, expects
  // nothing, then runs one more.
  const int dueFrame = c.startFrame + static_cast<int>(c.seconds * c.framesPerSecond);

  RunFrames(dueFrame - c.startFrame - 1);
  EXPECT_FALSE(out.ended) << "ended at " << platform::time::RealTime() << " s";
  engine.RunFrame();
  EXPECT_TRUE(out.ended);
  EXPECT_FALSE(out.cancelled);
  EXPECT_TRUE(out.insideFrame);
  EXPECT_EQ(out.frame, dueFrame);
}

// The cases vary the rate and the starting frame. With 0.1 s from frame 1 the wait is due at frame
// 7, although neither 0.1 nor a sixtieth of a second is exact in binary, so a rounding slip would
// show as a frame too many or too few.
INSTANTIATE_TEST_SUITE_P(VirtualClock, HostDelayDue,
                         ::testing::Values(DueCase{60, 0, 2.0}, DueCase{60, 7, 2.0},
                                           DueCase{60, 0, 0.75}, DueCase{30, 3, 1.5},
                                           DueCase{60, 1, 0.1}));

TEST_F(HostRealtime, CancellingEndsAPendingWaitInTheNextRealTimePhaseNotInsideCancel) {
  CancellationSource source;
  Outcome out;
  Task<> wait = Wait(10.0, source.Token(), out);
  RunFrames(60);

  source.Cancel();
  // Cancel returns without resuming the coroutine, so the caller of Cancel never finds foreign
  // code running inside its call.
  EXPECT_FALSE(out.ended);
  engine.RunFrame();
  EXPECT_TRUE(out.cancelled);
  EXPECT_TRUE(out.insideFrame);
  EXPECT_EQ(out.frame, 61);
  // The entry for the original due time, nine seconds away, must go too, or it could later resume
  // a coroutine that has ended.
  EXPECT_EQ(engine.Realtime().PendingCount(), 0u);
}

// A continuation that cancels a wait due in the same pass: the cancelled wait does not run in
// that pass, and ends cancelled in the next one.
TEST_F(HostRealtime, AWaitCancelledFromTheRealTimePhaseEndsCancelledInTheNextOne) {
  CancellationSource source;
  Outcome first;
  Outcome second;
  // The state comes in as parameters, which are kept in the coroutine frame; captures would stay
  // in the lambda object, which may go before the coroutine does.
  auto cancelOther = [](CancellationSource& other, Outcome& out) -> Task<> {
    co_await Delay(1.0);
    other.Cancel();
    End(out);
  };
  // Both waits are due at frame 60. The canceller is made first and so runs first in that pass; in
  // the other order the victim would already have ended normally.
  Task<> canceller = cancelOther(source, first);
  Task<> victim = Wait(1.0, source.Token(), second);

  RunFrames(60);
  EXPECT_EQ(first.frame, 60);
  EXPECT_FALSE(second.ended);
  engine.RunFrame();
  EXPECT_TRUE(second.cancelled);
  EXPECT_EQ(second.frame, 61);
}

// `cancelledBefore` is both the setup and the expected result: only a token cancelled beforehand
// makes the wait end as cancelled.
struct AtOnceCase {
  const char* name;
  double seconds;
  bool cancelledBefore;
};

class HostDelayAtOnce : public HostRealtime, public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(HostDelayAtOnce, EndsWithoutWaitingForAFrame) {
  CancellationSource source;
  if (GetParam().cancelledBefore) source.Cancel();
  Outcome out;
  Task<> wait = Wait(GetParam().seconds, source.Token(), out);
  // No frame has run, so the wait must have ended inside the call that started it, without leaving
  // an entry in the queue.
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.cancelled, GetParam().cancelledBefore);
  EXPECT_EQ(engine.Realtime().PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostDelayAtOnce,
                         ::testing::Values(AtOnceCase{"Zero", 0.0, false},
                                           AtOnceCase{"Negative", -1.0, false},
                                           AtOnceCase{"AlreadyCancelled", 5.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostRealtime, AnAwaitedTaskGivesItsValueOrItsFailure) {
  std::optional<int> value;
  std::string failure;
  auto caller = [](std::optional<int>& value, std::string& failure) -> Task<> {
    value = co_await Answer(0.5);
    try {
      co_await Fail(0.5);
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
  };
  Task<> task = caller(value, failure);
  // Thirty frames are 0.5 s, which ends Answer. Fail starts only then, so its failure arrives
  // after another thirty frames, at the co_await inside the try.
  RunFrames(30);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(failure, "");
  RunFrames(30);
  EXPECT_EQ(failure, "no card left");
  EXPECT_TRUE(task.IsDone());
}

TEST_F(HostRealtime, ATaskThatEndedBeforeItIsAwaitedStillGivesItsValue) {
  Task<int> done = Answer(0.0);
  EXPECT_TRUE(done.IsDone());
  std::optional<int> value;
  // Takes the task by value, so the coroutine owns it for as long as it runs. As the task is done
  // already, the caller finishes without a frame.
  auto caller = [](Task<int> task, std::optional<int>& value) -> Task<> {
    value = co_await std::move(task);
  };
  caller(std::move(done), value);
  EXPECT_EQ(value, 42);
}

TEST_F(HostRealtime, DroppedTasksFinishOnTheirOwnAndFreeThemselves) {
  Outcome out;
  auto chain = [](Outcome& out) -> Task<> {
    FrameProbe probe;
    co_await Wait(0.5, {}, out);
    co_await Answer(0.5);
  };
  chain(out);  // dropped at once
  // The chain and the Wait it started are both suspended. After 30 frames the Wait is gone and
  // Answer has taken its place, so the count is 2 again.
  EXPECT_EQ(FrameProbe::alive, 2);
  RunFrames(30);
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(FrameProbe::alive, 2);
  RunFrames(30);
  EXPECT_EQ(FrameProbe::alive, 0);
}

// A dropped task's failure has no reader left: a logic error is logged, a cancellation is not.
TEST_F(HostRealtime, ADroppedTaskThatFailsLogsWhatFailedButACancelledOneDoesNot) {
  platform::log::Capture log;
  Fail(0.5);  // dropped at once, fails in a later frame
  CancellationSource source;
  auto cancelled = [](CancellationToken token) -> Task<> { co_await Delay(10.0, token); };
  // This wait has no try, so the cancellation leaves the coroutine as an exception with nobody
  // awaiting it.
  cancelled(source.Token());
  source.Cancel();
  RunFrames(60);
  // Comparing the whole list also proves that the cancelled task added no line.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"A detached task failed: no card left"});
}

// Regression: when the holder of a task dropped it while another coroutine awaited it, nobody
// freed the task's frame once it ended.
TEST_F(HostRealtime, ATaskDroppedByItsHolderWhileAwaitedIsFreedWhenItEnds) {
  std::optional<Task<int>> held = Answer(1.0);
  std::optional<int> value;
  // Takes the task by reference, so `held` remains its holder while it is awaited. After the reset
  // below the reference is stale, and nothing here may use `task` after the co_await.
  auto awaiter = [](Task<int>& task, std::optional<int>& value) -> Task<> {
    value = co_await std::move(task);
  };
  Task<> waiting = awaiter(*held, value);
  held.reset();
  RunFrames(60);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(HostRealtime, ContinuationsRunOnlyInsideTheFrameLoop) {
  CancellationSource source;
  Outcome cancelled;
  Outcome due;
  Task<> a = Wait(5.0, source.Token(), cancelled);
  Task<> b = Wait(0.5, {}, due);
  source.Cancel();
  EXPECT_FALSE(cancelled.ended);
  RunFrames(30);
  EXPECT_TRUE(cancelled.insideFrame);
  EXPECT_TRUE(due.insideFrame);
  // The cancelled wait ends in the very first frame, the other at its due time: 0.5 s at 60 frames
  // per second is frame 30.
  EXPECT_EQ(cancelled.frame, 1);
  EXPECT_EQ(due.frame, 30);
}

TEST_F(HostRealtime, WaitsAndActionsMadeInTheRealTimePhaseRunInALaterPass) {
  int64_t dueNowFrame = -1;
  int64_t postedFrame = -1;
  auto chain = [](Engine& engine, int64_t& dueNowFrame, int64_t& postedFrame) -> Task<> {
    co_await Delay(1.0);
    // Both the action and DueNow are queued while the phase of frame 60 runs, and both must wait
    // for frame 61. Otherwise a continuation that keeps queuing itself could hold a single frame
    // forever.
    engine.Realtime().Post([&] { postedFrame = platform::time::FrameCount(); });
    co_await DueNow{};
    dueNowFrame = platform::time::FrameCount();
  };
  Task<> task = chain(engine, dueNowFrame, postedFrame);
  RunFrames(60);
  EXPECT_EQ(dueNowFrame, -1);
  EXPECT_EQ(postedFrame, -1);
  engine.RunFrame();
  EXPECT_EQ(dueNowFrame, 61);
  EXPECT_EQ(postedFrame, 61);
}

TEST_F(HostRealtime, ARegistrationOnACancelledTokenRunsAtOnceAndAResetOneNeverRuns) {
  CancellationSource source;
  int calls = 0;
  platform::CancellationRegistration kept(source.Token(), [&] { ++calls; });
  // Adds 100 rather than 1, so a call that should not happen stands out in the total.
  platform::CancellationRegistration reset(source.Token(), [&] { calls += 100; });
  reset.Reset();
  source.Cancel();
  // The second Cancel must not call the registration again.
  source.Cancel();
  EXPECT_EQ(calls, 1);
  // The token is already cancelled, so the callback runs while the registration is being made, and
  // `calls` goes from 1 to 2.
  platform::CancellationRegistration late(source.Token(), [&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

}  // namespace
