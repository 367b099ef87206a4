#include "app/window_run.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "core/fenzo_game.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "home/store_notice.h"
#include "platform/assets.h"
#include "platform/audio/audio.h"
#include "platform/device.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "platform/storage.h"
#include "platform/task.h"
#include "platform/video/compose_cache.h"
#include "platform/video/display.h"

namespace Fenzo {
namespace {

// Only wakes the frame loop when it is due: a still screen sleeps until an event, and the
// run's own deadlines must end that sleep like any other wait.
platform::Task<> WakeAfter(double seconds) {
  co_await platform::Delay(seconds);
}

}  // namespace

int RunWindow(const CommandLine& options) {
  constexpr const char* kHeadlessHint = "headless runs need none (try --headless --demo)";
  if (auto why = platform::video::WhyNoWindow(); why && !options.offscreen) {
    std::fprintf(stderr, "fenzo: %s; %s\n", why->c_str(), kHeadlessHint);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  // Before any thread starts: it sets an environment variable.
  platform::video::KeepComposeTableCache(platform::PreferenceFolder());
  auto elapsedMs = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  // Without --log the terminal hears only what a player must know.
  if (!options.log) platform::log::SetEcho(false);
  if (options.difficulty) Game::AIdifficulty = *options.difficulty;
  // The paused-match probe goes straight to the table, as a player who pressed play would.
  const bool straightToMatch = options.pauseAfter.has_value();
  const std::string firstScene = straightToMatch ? "Game" : "HomeScene";
  // Opening the window is mostly waiting for the display server: what needs no window is
  // prepared meanwhile, on other threads, and taken when it is needed.
  platform::OpenPreferencesStoreAhead();
  // The home screen's version line is the first number; loading ICU's number rules for it is
  // a millisecond and more of the frame thread otherwise. A match alone never needs them.
  std::future<void> numbersAhead;
  if (!straightToMatch) numbersAhead = platform::device::PrepareNumbersAhead();

  // Probing for a sound device can take a while; the first picture does not wait for it.
  platform::audio::DeferDevice([start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });

  SessionOptions sessionOptions;
  sessionOptions.virtualClock = false;
  sessionOptions.display = options.offscreen ? SessionDisplay::Offscreen : SessionDisplay::Window;
  sessionOptions.size = options.size.value_or(glm::ivec2(540, 960));
  sessionOptions.logWithTime = options.log;
  if (auto folder = platform::PreferenceFolder(); !folder.empty()) {
    sessionOptions.rasterCacheFolder = folder / "rasters";
  }
  sessionOptions.firstScene = "scenes/" + firstScene + ".json";
  sessionOptions.buildAhead = firstScene;
  std::unique_ptr<GameSession> session;
  try {
    session = std::make_unique<GameSession>(sessionOptions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fenzo: %s (--log says why); %s\n", e.what(), kHeadlessHint);
    return 1;
  }
  // When the stored file cannot be used the home screen says once that progress is not kept;
  // a new player is asked for a profile there.
  if (PlayerPreferences::ProgressWillNotBeKept()) StoreNotice::Owe();
  // A fresh launch's first screen saves several values as it wakes: one wait for the disk,
  // after the first frame (the player sees the screen that much sooner).
  std::optional<platform::KeyValueStore::WriteGroup> oneSync(std::in_place,
                                                             platform::PreferencesStore());
  if (!session->Load(firstScene)) return 1;
  if (straightToMatch) Game::sceneState = Game::SceneState::GameScene;

  platform::Engine& engine = session->engine();
  auto framesDrawn = [&] { return session->display() ? session->display()->framesDrawn() : 0; };
  auto reportFrame = [&](const char* which) {
    std::printf("%s frame drawn after %.1f ms (%lld pictures rasterised)\n", which, elapsedMs(),
                static_cast<long long>(session->display()->spriteRasterisations()));
    std::fflush(stdout);  // the start-up benchmark reads it the moment it is written
  };
  // Frames drawn while the splash still covered the home screen; known once it is gone.
  std::optional<int64_t> drawnUnderSplash;
  bool audioOpen = false;
  std::vector<platform::Task<>> deadlines;
  for (const std::optional<double>& at :
       {options.runSeconds, options.freezeAfter, options.pauseAfter}) {
    if (at) deadlines.push_back(WakeAfter(*at - session->Now()));
  }
  while (!engine.QuitRequested()) {
    const int64_t drawnBefore = framesDrawn();
    engine.RunFrame();
    bool drawn = framesDrawn() > 0;
    if (options.exitAfterFirstFrame && drawn) {
      reportFrame("first");
      break;
    }
    oneSync.reset();
    // The splash is hidden before this frame's drawing, so this frame may already show home.
    if (!drawnUnderSplash && Game::FlashShown) drawnUnderSplash = drawnBefore;
    if (options.exitAfterHomeFrame && drawnUnderSplash && framesDrawn() > *drawnUnderSplash) {
      reportFrame("home");
      break;
    }
    if (drawn && !audioOpen) {
      platform::audio::OpenDeferredDevice();
      audioOpen = true;
    }
    if (options.runSeconds && session->Now() >= *options.runSeconds) break;
    if (options.freezeAfter && session->Now() >= *options.freezeAfter) engine.SetTimeScale(0.0f);
    if (options.pauseAfter && session->Now() >= *options.pauseAfter) {
      if (auto* game = FenzoGame::Instance(); game && Game::gameState != Game::GameState::Pause) {
        game->PauseGame();
      }
    }
  }
  return 0;
}

}  // namespace Fenzo
