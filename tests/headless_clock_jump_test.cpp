// Skipping idle frames on the virtual clock changes nothing but the work done: waits resume in
// the same frame at the same time, and whole headless autoplay runs print the same lines at the
// same virtual times with the skip on and off.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/app_presence.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/realtime.h"
#include "platform/sequence.h"
#include "platform/task.h"
#include "platform/tween.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/vector_clip.h"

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

// The autoplay's player acts after a frame; that frame itself is skipped when it would change
// nothing, and never when something of the engine's falls due in it.
TEST(SkipIdleFrames, TheCallersOwnFrameIsSkippedOnlyWhenItTooWouldChangeNothing) {
  std::vector<Moment> expected;  // the wait's two resumptions, frame by frame
  Moment atCallerFrame;          // after the first frame at or after 0.2 s
  {
    Engine engine;
    auto task = WaitThenNote(0.5, expected);
    while (engine.Time().realNanos < platform::SecondsToNanos(0.2)) engine.RunFrame();
    atCallerFrame = Now();
    engine.RunFor(1.0);
  }
  Engine engine(platform::EngineOptions{.skipIdleFrames = true});
  std::vector<Moment> resumed;
  auto task = WaitThenNote(0.5, resumed);
  engine.RunFrame();
  EXPECT_TRUE(engine.SkipIdleFramesThrough(platform::SecondsToNanos(0.2)));
  EXPECT_EQ(Now(), atCallerFrame);
  // Already there, or a time gone by: nothing more to skip.
  EXPECT_FALSE(engine.SkipIdleFramesThrough(platform::SecondsToNanos(0.2)));
  EXPECT_FALSE(engine.SkipIdleFramesThrough(0));
  EXPECT_EQ(Now(), atCallerFrame);
  // The wait falls due in the caller's frame (the one at 0.5 s, the first at or after 0.499 s):
  // that frame runs, as the caller's next.
  EXPECT_FALSE(engine.SkipIdleFramesThrough(platform::SecondsToNanos(0.499)));
  EXPECT_TRUE(resumed.empty());
  engine.RunFrame();
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0], expected[0]);
  // A caller's frame past the second resumption: the frames up to it are skipped, not it (the
  // frame after a resumption runs too: the wait it began is news).
  for (int frames = 0; resumed.size() < 2 && frames < 3; ++frames) {
    EXPECT_FALSE(engine.SkipIdleFramesThrough(platform::SecondsToNanos(2.0)));
    engine.RunFrame();
  }
  ASSERT_EQ(resumed.size(), 2u);
  EXPECT_EQ(resumed[1], expected[1]);
}

// Runs frames until `seconds` of real time, the skipping run waking at least every `lookEvery`
// seconds; `look` is called after every frame run.
template <typename Look>
int DriveLooking(Engine& engine, double seconds, double lookEvery, Look look) {
  int framesRun = 0;
  const int64_t end = platform::SecondsToNanos(seconds);
  int64_t nextLook = 0;
  while (engine.Time().realNanos < end) {
    while (nextLook <= engine.Time().realNanos) nextLook += platform::SecondsToNanos(lookEvery);
    engine.SkipIdleFrames(std::min(nextLook, end));
    engine.RunFrame();
    ++framesRun;
    look();
  }
  return framesRun;
}

// What a frame's updates read of a tweened value, before that frame's tween phase: what the
// frames before left, skipped ones included.
class ValueReader : public platform::Component {
 public:
  const float* value = nullptr;
  std::map<int64_t, float> seen;  // by frame
  int64_t UpdateIdleUntil() const override { return kUpdateFollowsState; }

 protected:
  void Update() override { seen[platform::time::FrameCount()] = *value; }
};

struct TweenRun {
  std::map<int64_t, float> value;  // after each frame run, by frame
  std::map<int64_t, float> scaleX;
  std::map<int64_t, float> readByUpdates;
  std::vector<Moment> completed;
  int framesRun = 0;
};

// A glide of 0.5 s whose end starts another of 0.3 s, and a scale tween of 0.7 s made a
// little later; the skipping run looks every 0.1 s.
TweenRun RunTweens(bool skip) {
  TweenRun run;
  Engine engine(platform::EngineOptions{.skipIdleFrames = skip});
  platform::TweenRunner tweens(engine);
  auto& object = engine.CreateObject("Moved");
  auto& reader = object.AddComponent<ValueReader>();
  float value = 0.0f;
  reader.value = &value;
  auto set = [&value](float v) { value = v; };
  tweens.Value(object, 0.0f, 10.0f, 0.5f,
               {.onStart = {}, .onUpdate = set, .onComplete = [&] {
                  run.completed.push_back(Now());
                  tweens.Value(object, 10.0f, -4.0f, 0.3f,
                               {.onStart = {},
                                .onUpdate = set,
                                .onComplete = [&] { run.completed.push_back(Now()); }},
                               platform::Ease::InOutQuad);
                }});
  for (int i = 0; i < 7; ++i) engine.RunFrame();
  run.framesRun = 7;
  tweens.Scale(
      object, glm::vec3(3.0f), 0.7f,
      {.onStart = {}, .onUpdate = {}, .onComplete = [&] { run.completed.push_back(Now()); }},
      platform::Ease::OutQuad);
  run.framesRun += DriveLooking(engine, 1.5, 0.1, [&] {
    run.value[engine.Time().frameCount] = value;
    run.scaleX[engine.Time().frameCount] = object.transform().localScale.x;
  });
  run.readByUpdates = reader.seen;
  return run;
}

TEST(SkipIdleFrames, TweensEndInTheSameFramesAndShowTheSameValuesWhereverFramesRun) {
  const TweenRun everyFrame = RunTweens(false);
  const TweenRun skipping = RunTweens(true);
  ASSERT_EQ(everyFrame.completed.size(), 3u);
  EXPECT_EQ(skipping.completed, everyFrame.completed);
  for (const auto& [frame, value] : skipping.value) {
    EXPECT_EQ(value, everyFrame.value.at(frame)) << "frame " << frame;
    EXPECT_EQ(skipping.scaleX.at(frame), everyFrame.scaleX.at(frame)) << "frame " << frame;
  }
  // The updates of a frame after a jump read what the last skipped frame left.
  for (const auto& [frame, value] : skipping.readByUpdates) {
    EXPECT_EQ(value, everyFrame.readByUpdates.at(frame)) << "frame " << frame;
  }
  EXPECT_EQ(everyFrame.framesRun, 90);
  EXPECT_LT(skipping.framesRun, 30);
}

struct ClipLook {
  int shown = -1;
  bool playing = false;
  bool operator==(const ClipLook&) const = default;
};

struct ClipRun {
  std::map<int64_t, ClipLook> once;  // after each frame run, by frame
  std::map<int64_t, ClipLook> looping;
  int framesRun = 0;
};

// A clip played once and one looping, both started in the first frame (the test clip runs at 30
// frames a second); the skipping run looks every 0.37 s.
ClipRun RunClips(bool skip) {
  ClipRun run;
  platform::assets::SetRoot(FENZO_TEST_DATA "/ui");
  {
    Engine engine(platform::EngineOptions{.skipIdleFrames = skip});
    platform::ui::RegisterUiComponents(engine.Registry());
    auto& once = engine.CreateObject("Once").AddComponent<platform::ui::VectorClip>();
    auto& looping = engine.CreateObject("Looping").AddComponent<platform::ui::VectorClip>();
    once.SetClip("clips/count.json");
    once.SetLoopMode(platform::ui::ClipLoopMode::Once);
    looping.SetClip("clips/count.json");
    engine.RunFrame();
    once.Play();
    looping.Play();
    run.framesRun = 1 + DriveLooking(engine, 3.0, 0.37, [&] {
                      const int64_t frame = engine.Time().frameCount;
                      run.once[frame] = {once.CurrentFrame(), once.IsPlaying()};
                      run.looping[frame] = {looping.CurrentFrame(), looping.IsPlaying()};
                    });
  }
  platform::assets::SetRoot("");
  return run;
}

TEST(SkipIdleFrames, ClipsShowTheSameFramesAndEndInTheSameFramesWhereverFramesRun) {
  const ClipRun everyFrame = RunClips(false);
  const ClipRun skipping = RunClips(true);
  ASSERT_FALSE(everyFrame.once.rbegin()->second.playing);
  for (const auto& [frame, look] : skipping.once) {
    EXPECT_EQ(look, everyFrame.once.at(frame)) << "frame " << frame;
    EXPECT_EQ(skipping.looping.at(frame), everyFrame.looping.at(frame)) << "frame " << frame;
  }
  EXPECT_EQ(everyFrame.framesRun, 180);
  EXPECT_LT(skipping.framesRun, 20);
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
