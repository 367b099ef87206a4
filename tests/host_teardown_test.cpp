// Tearing a scene down under pending work: a scene reload, and the engine going away, while
// real-time waits, task chains and sequences that scene components started are pending. Nothing
// may resume into a component that is gone (the sanitizer build proves it), nothing may leak,
// and the new scene's work runs as usual.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cancellation.h"
#include "platform/engine.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"

#include "support/frame_probe.h"

namespace {

using platform::CancellationSource;
using platform::Delay;
using platform::Engine;
using platform::OperationCanceled;
using platform::Sequence;
using platform::Task;

using test_support::FrameProbe;

std::set<int> gLive;     // ids of the Busy components that exist
int gEndedSilently = 0;  // task chains that ended by cancellation

// Starts, in its Start, every kind of pending work a match component starts: a task chain it
// holds, a dropped repeating loop, a sequence that holds a task, and sequences waiting for
// game seconds and for frames. Like the match, it cancels its source when destroyed.
class Busy : public platform::Component {
 public:
  static constexpr int kChains = 3;  // task chains per component that end by cancellation
  static constexpr int kWaits = 3;   // real-time waits per component pending at any time
  static constexpr int kSequences = 3;

  Busy() { gLive.insert(id); }
  ~Busy() override { gLive.erase(id); }
  static inline int lastId = 0;
  const int id = ++lastId;
  int touches = 0;

 protected:
  void Start() override {
    held_ = Chain();
    Loop();
    StartSequence(HoldsATask());
    StartSequence(Later());
    StartSequence(EveryFrame());
  }
  void OnDestroy() override { source_.Cancel(); }

 private:
  void Touch() {
    ASSERT_TRUE(gLive.contains(id)) << "resumed into a destroyed component";
    ++touches;
  }
  Task<int> Inner(double seconds) {
    FrameProbe probe;
    co_await Delay(seconds, source_.Token());
    Touch();
    co_return 1;
  }
  Task<> Chain() {
    FrameProbe probe;
    try {
      touches += co_await Inner(5.0);
      Touch();
    } catch (const OperationCanceled&) {
      ++gEndedSilently;
    }
  }
  Task<> Loop() {
    FrameProbe probe;
    try {
      for (;;) {
        co_await Delay(0.5, source_.Token());
        Touch();
      }
    } catch (const OperationCanceled&) {
      ++gEndedSilently;
    }
  }
  Sequence HoldsATask() {
    FrameProbe probe;
    Task<> pending = Chain();
    co_await platform::WaitForSeconds{10.0};
    Touch();
  }
  Sequence Later() {
    FrameProbe probe;
    co_await platform::WaitForSeconds{3.0};
    Touch();
  }
  Sequence EveryFrame() {
    FrameProbe probe;
    for (;;) {
      co_await platform::WaitForEndOfFrame{};
      Touch();
      co_await platform::WaitForNextFrame{};
      Touch();
    }
  }

  CancellationSource source_;
  Task<> held_;
};

constexpr const char* kMatch = R"({"objects": [
  {"name": "Match", "components": [{"type": "Busy"}],
   "children": [{"name": "Seat", "components": [{"type": "Busy"}]}]},
  {"name": "Opponent", "components": [{"type": "Busy"}]}]})";
constexpr int kBusyPerScene = 3;

class HostTeardown : public ::testing::Test {
 protected:
  HostTeardown() {
    gEndedSilently = 0;
    engine.Registry().Register<Busy>("Busy");
  }

  struct LeakCheck {
    ~LeakCheck() {
      EXPECT_EQ(FrameProbe::alive, 0) << "a coroutine frame leaked";
      EXPECT_TRUE(gLive.empty());
    }
  } leakCheck;
  Engine engine{{.virtualClock = true, .framesPerSecond = 60}};
};

TEST_F(HostTeardown, AReloadEndsThePendingWorkOfTheOldSceneWithoutTouchingIt) {
  engine.LoadSceneFromText("Match", kMatch);
  engine.RunFor(1.25);
  auto* oldSeat = engine.Find("Match/Seat")->GetComponent<Busy>();
  EXPECT_GT(oldSeat->touches, 100);  // the loop and the frame sequence ran
  EXPECT_EQ(engine.Realtime().PendingCount(), size_t{kBusyPerScene * Busy::kWaits});

  engine.ReloadScene();
  engine.RunFrame();
  EXPECT_EQ(gLive.size(), size_t{kBusyPerScene});
  EXPECT_EQ(engine.Sequences().Count(), 0u);
  engine.RunFrame();  // the first frame of the new scene: it starts its own work
  EXPECT_EQ(gEndedSilently, kBusyPerScene * Busy::kChains);
  EXPECT_EQ(engine.Sequences().Count(), size_t{kBusyPerScene * Busy::kSequences});

  // Well past every due time of the old scene's work.
  engine.RunFor(12.0);
  EXPECT_EQ(gEndedSilently, kBusyPerScene * Busy::kChains);
  auto* newSeat = engine.Find("Match/Seat")->GetComponent<Busy>();
  EXPECT_GT(newSeat->touches, 1000);
  EXPECT_EQ(engine.Realtime().PendingCount(), size_t{kBusyPerScene});  // only the loops are left
}

TEST_F(HostTeardown, AReloadAskedForFromATaskTearsDownTheSceneThatAskedForIt) {
  engine.LoadSceneFromText("Match", kMatch);
  auto retry = [](Engine& engine) -> Task<> {
    co_await Delay(1.0);
    engine.ReloadScene();
  };
  retry(engine);
  const int before = engine.Find("Opponent")->GetComponent<Busy>()->id;
  engine.RunFor(6.0);
  EXPECT_EQ(gEndedSilently, kBusyPerScene * Busy::kChains);
  EXPECT_FALSE(gLive.contains(before));
  EXPECT_NE(engine.Find("Opponent")->GetComponent<Busy>()->id, before);
}

// The engine going away with work pending: the components' own cancellation and the engine's
// shutdown end every chain, including one that nothing can cancel, and every frame is freed.
TEST(HostEngineTeardown, AnEngineDestroyedWithWorkPendingEndsItAndLeaksNothing) {
  gEndedSilently = 0;
  bool uncancellableEnded = false;
  {
    Engine engine({.virtualClock = true, .framesPerSecond = 60});
    engine.Registry().Register<Busy>("Busy");
    engine.LoadSceneFromText("Match", kMatch);
    engine.RunFor(1.0);
    auto sleeper = [](bool& ended) -> Task<> {
      FrameProbe probe;
      try {
        co_await Delay(3600.0);
      } catch (const OperationCanceled&) {
        ended = true;
      }
    };
    sleeper(uncancellableEnded);
  }
  EXPECT_EQ(gEndedSilently, kBusyPerScene * Busy::kChains);
  EXPECT_TRUE(uncancellableEnded);
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_TRUE(gLive.empty());
}

}  // namespace
