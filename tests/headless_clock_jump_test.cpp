// Skipping idle frames on the virtual clock changes nothing but the work done: waits resume in
// the same frame at the same time, and whole headless autoplay runs print the same lines at the
// same virtual times with the skip on and off.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/app_presence.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace {

using platform::Engine;

// --- the engine alone --------------------------------------------------------------------

struct Moment {
  int64_t realNanos = -1;
  int64_t gameNanos = -1;
  int64_t frame = -1;
  bool operator==(const Moment&) const = default;
};

Moment Now() {
  const auto& time = Engine::Current().Time();
  return {time.realNanos, time.gameNanos, time.frameCount};
}

platform::Task<> WaitThenNote(double seconds, std::vector<Moment>& out) {
  co_await platform::Delay(seconds);
  out.push_back(Now());
  co_await platform::Delay(seconds);
  out.push_back(Now());
}

class SecondsWaiter : public platform::Component {
 public:
  std::vector<Moment>* out = nullptr;
  platform::Sequence WaitTwice(double seconds) {
    co_await platform::WaitForSeconds{seconds};
    out->push_back(Now());
    co_await platform::WaitForSeconds{seconds};
    out->push_back(Now());
  }
};

struct EngineRun {
  std::vector<Moment> moments;
  int framesRun = 0;
};

// Real-time waits of 0.3 s, game-time waits of 0.45 s started under a paused clock (scale 0
// for the first 0.5 s), for 2 s of virtual time.
EngineRun RunWaits(bool skip) {
  EngineRun run;
  Engine engine(platform::EngineOptions{.skipIdleFrames = skip});
  auto& waiter = engine.CreateObject("Waiter").AddComponent<SecondsWaiter>();
  waiter.out = &run.moments;
  engine.SetTimeScale(0.0f);
  auto task = WaitThenNote(0.3, run.moments);
  waiter.StartSequence(waiter.WaitTwice(0.45));
  auto drive = [&](double until) {
    const int64_t end = platform::SecondsToNanos(until);
    while (engine.Time().realNanos < end) {
      engine.SkipIdleFrames(end);
      engine.RunFrame();
      ++run.framesRun;
    }
  };
  drive(0.5);
  engine.SetTimeScale(1.0f);
  drive(2.0);
  return run;
}

TEST(SkipIdleFrames, WaitsResumeInTheSameFramesAtTheSameTimes) {
  const EngineRun everyFrame = RunWaits(false);
  const EngineRun skipping = RunWaits(true);
  ASSERT_EQ(everyFrame.moments.size(), 4u);
  ASSERT_EQ(skipping.moments.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(skipping.moments[i].realNanos, everyFrame.moments[i].realNanos) << i;
    EXPECT_EQ(skipping.moments[i].gameNanos, everyFrame.moments[i].gameNanos) << i;
    EXPECT_EQ(skipping.moments[i].frame, everyFrame.moments[i].frame) << i;
  }
  EXPECT_EQ(everyFrame.framesRun, 120);
  EXPECT_LT(skipping.framesRun, 30);
}

TEST(SkipIdleFrames, NeverSkipsPastAnUpdateThatDoesNotSayWhenItActs) {
  class EveryFrame : public platform::Component {
   protected:
    void Update() override { ++updates; }

   public:
    int updates = 0;
  };
  Engine engine(platform::EngineOptions{.skipIdleFrames = true});
  auto& updater = engine.CreateObject("Updater").AddComponent<EveryFrame>();
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(engine.SkipIdleFrames(platform::SecondsToNanos(1.0)), 0);
  engine.RunFor(1.0);
  EXPECT_EQ(updater.updates, 62);
}

// --- whole headless runs -----------------------------------------------------------------

struct RunCase {
  const char* name;
  unsigned long long seed;
  Fenzo::AIdifficulty difficulty;
  int matches;
  bool pauses;
};

// What a fresh process starts with.
void ForgetEarlierRuns() {
  Fenzo::Game::ResetForTests();
  platform::UseInMemoryPreferences();
  Fenzo::PlayerPreferences::ForgetSnapshot();
  platform::input::Reset();
  platform::presence::Reset();
  platform::screen::Reset();
}

// Every log line with its virtual time, then what the run printed (a line per match and the
// summary, with their virtual durations).
std::vector<std::string> RunAutoplay(const RunCase& c, bool skip) {
  ForgetEarlierRuns();
  Fenzo::CommandLine options;
  options.headless = true;
  options.autoplay = true;
  options.matches = c.matches;
  options.seed = c.seed;
  options.difficulty = c.difficulty;
  options.pauses = c.pauses;
  platform::random::SetRunSeed(c.seed);
  platform::log::Capture log([] {
    const Engine* engine = Engine::CurrentOrNull();
    return engine ? platform::NanosToSeconds(engine->Time().realNanos) : -1.0;
  });
  testing::internal::CaptureStdout();
  const int code = Fenzo::RunHeadless(options, skip);
  const std::string printed = testing::internal::GetCapturedStdout();
  ForgetEarlierRuns();
  EXPECT_EQ(code, 0);
  std::vector<std::string> lines = log.Lines();
  lines.push_back("--- printed ---");
  lines.push_back(printed);
  return lines;
}

class HeadlessClockJump : public testing::TestWithParam<RunCase> {};

TEST_P(HeadlessClockJump, TheLogIsTheSameLineForLine) {
  const std::vector<std::string> everyFrame = RunAutoplay(GetParam(), false);
  const std::vector<std::string> skipping = RunAutoplay(GetParam(), true);
  ASSERT_GT(everyFrame.size(), 20u);
  ASSERT_EQ(skipping.size(), everyFrame.size());
  for (size_t i = 0; i < everyFrame.size(); ++i) {
    ASSERT_EQ(skipping[i], everyFrame[i]) << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SeedsAndDifficulties, HeadlessClockJump,
    testing::Values(RunCase{"Seed1Easy", 1, Fenzo::AIdifficulty::Easy, 1, false},
                    RunCase{"Seed1Medium", 1, Fenzo::AIdifficulty::Medium, 1, false},
                    RunCase{"Seed1Hard", 1, Fenzo::AIdifficulty::Hard, 1, false},
                    RunCase{"Seed7Easy", 7, Fenzo::AIdifficulty::Easy, 1, false},
                    RunCase{"Seed7Medium", 7, Fenzo::AIdifficulty::Medium, 1, false},
                    RunCase{"Seed7Hard", 7, Fenzo::AIdifficulty::Hard, 1, false},
                    RunCase{"Seed42Easy", 42, Fenzo::AIdifficulty::Easy, 1, false},
                    RunCase{"Seed42Medium", 42, Fenzo::AIdifficulty::Medium, 1, false},
                    RunCase{"Seed42Hard", 42, Fenzo::AIdifficulty::Hard, 1, false},
                    // Two matches with pauses: the result screen, the ad, play again, the
                    // pause dialog and its resume.
                    RunCase{"Seed5HardTwoMatchesWithPauses", 5, Fenzo::AIdifficulty::Hard, 2,
                            true}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
