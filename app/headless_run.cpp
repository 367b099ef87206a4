/*
 * Carries out the headless runs: autoplay, the demo, and single screenshots of the match or the
 * home screen. RunHeadless first sets what is shared by the whole process, namely sound,
 * preferences, difficulty and safe area, and only then builds a GameSession and loads a scene.
 * From there it hands over to RunAutoplay or ShootHomeScreen, or steps the frames itself through
 * RunWithScreenshot. The exit code is 1 when a scene is refused or a wanted screenshot was not
 * saved.
 */
#include "app/headless_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ad_reader.h"
#include "app/autoplay_run.h"
#include "app/game_session.h"
#include "app/home_tour.h"
#include "app/simulated_keyboard.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui/screen.h"
#include "platform/video/display.h"

namespace Fenzo {
namespace {

// The store is switched to memory first; saved before that, these profiles and the muted sound
// would go to whatever store was in use.
void UseDemoProfile() {
  platform::UseInMemoryPreferences();
  PlayerPreferences::SaveLocalPlayerProfile("You", 0);
  PlayerPreferences::SaveAIProfile("Computer", "Female", 0);
  PlayerPreferences::SaveSoundStatus(false);
  PlayerPreferences::SaveSFXStatus(false);
}

// Call this after the first frame: before it there are no players to hook, and nothing would be
// announced.
void AnnounceComputerPlays() {
  auto* game = FenzoGame::Instance();
  if (!game) return;
  for (auto& player : game->players()) {
    if (!player) continue;
    player->onValidAIMove.Add([name = player->playerName()](const CardPtr& card, int32_t pile) {
      platform::log::Format("Demo: {0} plays {1} {2} {3} on pile {4}", name,
                            ToString(card->cardRank()), ToString(card->cardColor()),
                            ToString(card->cardShape()), pile);
    });
  }
}

// Runs until `done` or the time limit, saving the screenshot when its time comes.
void RunWithScreenshot(GameSession& session, const CommandLine& options,
                       const std::function<bool()>& done, double limitSeconds, bool& saved) {
  platform::Engine& engine = session.engine();
  // The limit counts from now, while `screenshotAt` below is compared with the session's clock
  // itself.
  double end = session.Now() + limitSeconds;
  while (!done() && session.Now() < end && !engine.QuitRequested()) {
    // A nanosecond early: landing on a frame early changes nothing, late would.
    engine.SkipIdleFrames(static_cast<int64_t>(std::floor(end * 1e9)) - 1);
    engine.RunFrame();
    // Shoots on the first frame at or after the wanted time. In a demo a failed save leaves
    // `saved` false, so the next frame tries again.
    if (options.screenshot && !saved && session.Now() >= options.screenshotAt) {
      saved = session.display() && session.display()->SaveFrame(*options.screenshot);
      if (saved)
        std::printf("screenshot %s at %.3f s\n", options.screenshot->c_str(), session.Now());
      // A run made only for the picture ends after this one attempt, saved or not; a demo plays on
      // to its end.
      if (!options.demo && !options.autoplay) return;
    }
  }
}

// Walks the home screen as a new player to `screen` and shoots it `--at` seconds later.
int ShootHomeScreen(GameSession& session, const CommandLine& options) {
  // Needs both `screenshotOn` and `screenshot` to be set, which CombinationProblem sees to for
  // home screens.
  platform::Engine& engine = session.engine();
  AdReader ads;
  // The walk and the wait after it share this step, so the ad reader gets its turn after every
  // frame of both.
  auto frame = [&] {
    engine.RunFrame();
    ads.Step(engine, session.Now());
  };
  HomeTour tour(
      engine, frame, [&] { return session.Now(); }, platform::random::RunSeed().value_or(0),
      options.difficulty);
  const std::string& screen = *options.screenshotOn;
  if (!tour.WalkTo(screen)) {
    for (const auto& problem : tour.problems())
      std::fprintf(stderr, "fenzo: on the way to %s: %s\n", screen.c_str(), problem.c_str());
    return 1;
  }
  // Counted from the arrival, not from the start: a screen reached at 12.5 s with --at 2 is shot
  // at about 14.5 s.
  const double at = session.Now() + options.screenshotAt;
  while (session.Now() < at && !engine.QuitRequested()) frame();
  if (!session.display() || !session.display()->SaveFrame(*options.screenshot)) {
    std::fprintf(stderr, "fenzo: the screenshot could not be saved\n");
    return 1;
  }
  std::printf("screenshot %s of %s at %.3f s\n", options.screenshot->c_str(), screen.c_str(),
              session.Now());
  return 0;
}

}  // namespace

// `skipIdleFrames` given by the caller wins, then the environment variable, then the default taken
// from the display.
int RunHeadless(const CommandLine& options, std::optional<bool> skipIdleFrames) {
  // Virtual time runs far faster than sound could be played.
  platform::audio::Install(platform::audio::MakeSilentBackend());
  if (options.fromHome) {
    // A new player's first start: nothing stored, so the home screen asks for a profile.
    platform::UseInMemoryPreferences();
    PlayerPreferences::ForgetSnapshot();
  } else {
    UseDemoProfile();
  }
  if (options.difficulty) Game::AIdifficulty = *options.difficulty;

  if (options.safeArea) {
    const glm::vec4 a = *options.safeArea;
    platform::screen::SetSafeAreaInsets({a.x, a.y, a.z, a.w});
  }
  SessionOptions sessionOptions;
  sessionOptions.virtualClock = true;
  // Saving or drawing frames needs a surface; without either the session has no display, and idle
  // frames are skipped by default.
  sessionOptions.display =
      options.screenshot || options.draw ? SessionDisplay::Offscreen : SessionDisplay::None;
  sessionOptions.size = options.size.value_or(glm::ivec2(540, 960));
  // Frames that nobody sees need not be run one by one; FENZO_SKIP_IDLE_FRAMES=0 or 1 says
  // otherwise, to compare.
  if (!skipIdleFrames) {
    if (const char* env = std::getenv("FENZO_SKIP_IDLE_FRAMES")) skipIdleFrames = *env != '0';
  }
  sessionOptions.skipIdleFrames =
      skipIdleFrames.value_or(sessionOptions.display == SessionDisplay::None);
  sessionOptions.logWithTime = options.log || options.demo;
  // A phone's on-screen keyboard covers about the lower two fifths of a portrait screen.
  platform::screen::SetOnScreenKeyboardHeight(0.4f * static_cast<float>(sessionOptions.size.y));
  // Takes precedence over autoplay: with --autoplay, --from-home and `--on settings` the home
  // screen is walked and shot, and no matches are played through RunAutoplay.
  const bool homeScreenShot = options.screenshotOn && IsHomeScreen(*options.screenshotOn);
  if (options.autoplay && !homeScreenShot) {
    sessionOptions.logWithTime = options.log;
    GameSession session(sessionOptions);
    AddSimulatedKeyboard(session.engine());
    if (options.fromHome) {
      if (!session.Load("HomeScene")) return 1;
    } else {
      if (!session.Load("Game")) return 1;
      // The match scene is loaded directly here, not reached from the home screen, so the state is
      // set by hand.
      Game::sceneState = Game::SceneState::GameScene;
    }
    return RunAutoplay(session, options);
  }
  GameSession session(sessionOptions);
  AddSimulatedKeyboard(session.engine());
  if (options.fromHome) {
    if (!session.Load("HomeScene")) return 1;
    if (homeScreenShot) return ShootHomeScreen(session, options);
    bool saved = false;
    // `done` is never true, so the run ends at the shot or at the limit. The extra second leaves
    // room for the frame that falls on or just after --at.
    RunWithScreenshot(
        session, options, [] { return false; }, options.screenshotAt + 1.0, saved);
    return saved ? 0 : 1;
  }
  if (!session.Load("Game")) return 1;
  Game::sceneState = Game::SceneState::GameScene;

  auto seed = platform::random::RunSeed();
  platform::log::Format("Demo: difficulty {0}, seed {1}", ToString(Game::AIdifficulty),
                        seed ? std::to_string(*seed) : std::string("random"));
  // The players exist from the first frame on: the match is set up before it.
  session.engine().RunFrame();
  if (options.demo) AnnounceComputerPlays();

  bool saved = false;
  auto over = [] { return Game::gameState == Game::GameState::PostGame; };
  // A demo of 3 minutes gets 180 seconds; a plain screenshot with --at 5 gets 6.
  double limit = options.demo ? options.minutes * 60.0 : options.screenshotAt + 1.0;
  RunWithScreenshot(session, options, over, limit, saved);

  // The game or its first player may be absent, and then the closing line is left out.
  if (auto* game = FenzoGame::Instance(); game && game->players()[0]) {
    const auto& players = game->players();
    platform::log::Format("Demo over: state {0}; {1} holds {2} cards, {3} holds {4}",
                          ToString(Game::gameState), players[0]->playerName(),
                          players[0]->GetRemainingCards(), players[1]->playerName(),
                          players[1]->GetRemainingCards());
  }
  // Reached both when saving failed and when the match was over before the wanted time came.
  if (options.screenshot && !saved) {
    std::fprintf(stderr, "fenzo: the screenshot could not be saved\n");
    return 1;
  }
  return 0;
}

}  // namespace Fenzo
