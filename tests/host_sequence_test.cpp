// Frame-stepped sequences: where each kind of wait resumes, stopping, and sequences that end
// with their owner.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sequence.h"

#include "support/frame_probe.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::SceneObject;
using platform::Sequence;
using platform::SequenceHandle;
using platform::WaitForEndOfFrame;
using platform::WaitForNextFrame;
using platform::WaitForSeconds;

using test_support::FrameProbe;

// Runs what the test gives it in its Update.
class Owner : public Component {
 public:
  std::function<void(Owner&)> onUpdate;

 protected:
  void Update() override {
    // The action is moved out and the member emptied before the call, so it runs in a single
    // Update, and an action that sets a new onUpdate does not have it wiped afterwards.
    if (auto action = std::exchange(onUpdate, nullptr)) action(*this);
  }
};

int64_t Frame() {
  return platform::time::FrameCount();
}

// Notes "before", waits once in the given way, notes "after <frame>".
template <typename Wait>
Sequence WaitOnce(std::vector<std::string>& log, Wait wait) {
  // Lives in the coroutine's frame, so FrameProbe::alive drops back only when that frame is
  // destroyed, whether the sequence finished or was stopped at its wait.
  FrameProbe probe;
  log.push_back("before");
  co_await wait;
  log.push_back("after " + std::to_string(Frame()));
}

// Notes the frame at each of `count` ends of frame.
Sequence EndsOfFrames(std::vector<std::string>& log, int count) {
  FrameProbe probe;
  for (int i = 0; i < count; ++i) {
    co_await WaitForEndOfFrame{};
    log.push_back("end " + std::to_string(Frame()));
  }
}

class HostSequence : public ::testing::Test {
 protected:
  HostSequence() {
    // Drawing writes to the same log as the sequences, so the order of lines shows on which side
    // of a frame's drawing a sequence resumed.
    engine.Phases().draw = [this] { log.push_back("draw " + std::to_string(Frame())); };
  }

  Owner& MakeOwner(const std::string& name, SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent).AddComponent<Owner>();
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }
  // Log lines that are not the drawing phase's.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    for (auto& line : log) {
      if (line.rfind("draw", 0) != 0) notes.push_back(line);
    }
    return notes;
  }

  // Checked once the engine is gone, as it frees what is still pending.
  struct LeakCheck {
    // Members are destroyed in reverse order of declaration, so this runs after ~Engine. Declared
    // below engine, it would count sequences that are merely still pending.
    ~LeakCheck() { EXPECT_EQ(FrameProbe::alive, 0) << "a sequence frame leaked"; }
  } leakCheck;
  // Declared before engine because the draw callback and pending sequences hold references to it.
  std::vector<std::string> log;
  // One RunFrame advances the clock by 1/60 second, whatever the speed of the machine, which makes
  // the frame numbers expected below exact.
  Engine engine{{.virtualClock = true, .framesPerSecond = 60}};
};

TEST_F(HostSequence, StartingRunsUpToTheFirstWait) {
  Owner& owner = MakeOwner("Countdown");
  SequenceHandle handle = owner.StartSequence(WaitOnce(log, WaitForNextFrame{}));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(engine.Sequences().IsRunning(handle));
  EXPECT_EQ(log, std::vector<std::string>{"before"});
}

struct WaitCase {
  const char* name;
  std::function<Sequence(std::vector<std::string>&)> make;
  std::vector<std::string> expected;  // with the sequence started in frame 5's updates
};

class HostSequenceWait : public HostSequence, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(HostSequenceWait, ResumesWhereItsKindOfWaitEnds) {
  Owner& owner = MakeOwner("Prompt");
  RunFrames(4);
  owner.onUpdate = [&](Owner& self) { self.StartSequence(GetParam().make(log)); };
  RunFrames(40);
  std::vector<std::string> fromFrame5(log.begin() + 4, log.end());
  // Only the opening lines are compared, as 40 frames log far more than the cases list. The min
  // keeps a log that is too short from being padded with empty strings.
  fromFrame5.resize(std::min(fromFrame5.size(), GetParam().expected.size()));
  EXPECT_EQ(fromFrame5, GetParam().expected);
}

// The place of the "draw" lines tells the kinds apart: "after 5" follows "draw 5" for an
// end-of-frame wait, while "after 6" precedes "draw 6" for a next-frame wait, because the sequence
// phase comes before drawing. The last case has no "before", as EndsOfFrames notes nothing until
// its first wait ends.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HostSequenceWait,
    ::testing::Values(WaitCase{"EndOfFrameIsAfterDrawingInTheSameFrame",
                               [](auto& log) { return WaitOnce(log, WaitForEndOfFrame{}); },
                               {"before", "draw 5", "after 5", "draw 6"}},
                      WaitCase{"NextFrameIsTheFollowingFramesSequencePhase",
                               [](auto& log) { return WaitOnce(log, WaitForNextFrame{}); },
                               {"before", "draw 5", "after 6", "draw 6"}},
                      WaitCase{"ZeroSecondsIsTheNextFrame",
                               [](auto& log) { return WaitOnce(log, WaitForSeconds{0}); },
                               {"before", "draw 5", "after 6", "draw 6"}},
                      WaitCase{
                          "EachEndOfFrameWaitIsAFrameLaterThanTheOneBefore",
                          [](auto& log) { return EndsOfFrames(log, 3); },
                          {"draw 5", "end 5", "draw 6", "end 6", "draw 7", "end 7", "draw 8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSequence, SecondsOfGameTimeEndInTheFrameThatReachesThem) {
  Owner& owner = MakeOwner("Result");
  RunFrames(4);
  owner.onUpdate = [&](Owner& self) { self.StartSequence(WaitOnce(log, WaitForSeconds{0.5})); };
  // At 60 frames a second, 0.5 seconds is 30 frames, so a wait begun in frame 5 is due in frame
  // 35. These 30 frames are 5 to 34, one short of it.
  RunFrames(30);
  EXPECT_EQ(Notes(), std::vector<std::string>{"before"});
  engine.RunFrame();
  EXPECT_EQ(Notes(), (std::vector<std::string>{"before", "after 35"}));
}

struct StopCase {
  const char* name;
  // Stops the sequence `handle` of `owner`, between frames.
  std::function<void(Owner& owner, SequenceHandle handle)> stop;
};

class HostSequenceStop : public HostSequence, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HostSequenceStop, AStoppedSequenceNeverResumesAndOthersGoOn) {
  Owner& owner = MakeOwner("Match");
  std::vector<std::string> otherLog;
  Owner& other = MakeOwner("Seat");
  SequenceHandle handle = owner.StartSequence(WaitOnce(log, WaitForSeconds{1}));
  // The control: the same wait with its own owner and log, so a stop that reached too far would
  // show here.
  SequenceHandle kept = other.StartSequence(WaitOnce(otherLog, WaitForSeconds{1}));
  engine.RunFrame();

  GetParam().stop(owner, handle);
  EXPECT_FALSE(engine.Sequences().IsRunning(handle));
  // Both waits began before frame 1 and are due in frame 60; running on past frame 120 gives the
  // stopped one ample chance to resume.
  RunFrames(120);
  EXPECT_EQ(Notes(), std::vector<std::string>{"before"});
  EXPECT_EQ(otherLog, (std::vector<std::string>{"before", "after 60"}));
  EXPECT_FALSE(engine.Sequences().IsRunning(kept));
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HostSequenceStop,
    ::testing::Values(
        StopCase{"ByHandle", [](Owner& owner, SequenceHandle h) { owner.StopSequence(h); }},
        StopCase{"AllOfTheOwner", [](Owner& owner, SequenceHandle) { owner.StopAllSequences(); }},
        StopCase{"HidingTheOwner",
                 [](Owner& owner, SequenceHandle) { owner.gameObject().SetActive(false); }},
        StopCase{"DestroyingTheOwner",
                 [](Owner& owner, SequenceHandle) {
                   // Destroy is followed by a frame, so the sequence has to be gone by the end of
                   // that frame, not by the time Destroy returns.
                   Engine::Current().Destroy(owner.gameObject());
                   Engine::Current().RunFrame();
                 }},
        // Regression: a disabled component's sequences went on after its object was hidden.
        StopCase{"HidingTheObjectOfADisabledOwner",
                 [](Owner& owner, SequenceHandle) {
                   // Disabling alone leaves sequences running, as
                   // DisablingOnlyTheComponentLetsItsSequencesGoOn shows; hiding the object
                   // afterwards must still end them.
                   owner.SetEnabled(false);
                   owner.gameObject().SetActive(false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSequence, HidingAParentEndsTheSequencesBelowIt) {
  SceneObject& table = engine.CreateObject("Table");
  Owner& seat = MakeOwner("Seat", &table);
  SequenceHandle handle = seat.StartSequence(WaitOnce(log, WaitForNextFrame{}));
  table.SetActive(false);
  EXPECT_FALSE(engine.Sequences().IsRunning(handle));
  table.SetActive(true);
  RunFrames(2);
  EXPECT_EQ(Notes(), std::vector<std::string>{"before"});
}

TEST_F(HostSequence, DisablingOnlyTheComponentLetsItsSequencesGoOn) {
  Owner& owner = MakeOwner("Splash");
  SequenceHandle handle = owner.StartSequence(WaitOnce(log, WaitForNextFrame{}));
  owner.SetEnabled(false);
  engine.RunFrame();
  EXPECT_EQ(Notes(), (std::vector<std::string>{"before", "after 1"}));
  EXPECT_FALSE(engine.Sequences().IsRunning(handle));
}

// `self` is a reference because the handle is not known until StartSequence returns, which is
// after this body has reached its first wait. A copy would hold the empty handle from before the
// start.
Sequence StopsItselfAfterOneFrame(Owner& owner, const SequenceHandle& self,
                                  std::vector<std::string>& log) {
  FrameProbe probe;
  co_await WaitForNextFrame{};
  owner.StopSequence(self);
  // Stopping does not unwind the running coroutine: this line still runs, and the next co_await is
  // where the sequence ends.
  log.push_back("stopped itself");
  co_await WaitForNextFrame{};
  log.push_back("resumed after stopping itself");
}

TEST_F(HostSequence, ASequenceThatStopsItselfEndsAtItsNextWait) {
  Owner& owner = MakeOwner("Extra");
  SequenceHandle handle;
  handle = owner.StartSequence(StopsItselfAfterOneFrame(owner, handle, log));
  RunFrames(3);
  EXPECT_EQ(Notes(), std::vector<std::string>{"stopped itself"});
  EXPECT_FALSE(engine.Sequences().IsRunning(handle));
}

TEST_F(HostSequence, AnInactiveObjectRefusesToStartASequence) {
  Owner& owner = MakeOwner("Hidden");
  owner.gameObject().SetActive(false);
  platform::log::Capture capture;
  SequenceHandle handle = owner.StartSequence(WaitOnce(log, WaitForNextFrame{}));
  EXPECT_FALSE(handle);
  // The body did not run even up to its first wait: calling WaitOnce only makes the Sequence, and
  // StartSequence is what runs it.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(capture.Contains("A sequence could not be started because its object is inactive"));
}

}  // namespace
