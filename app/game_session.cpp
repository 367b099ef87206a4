#include "app/game_session.h"

#include <cstdio>
#include <stdexcept>

#include "core/game.h"
#include "core/game_components.h"
#include "platform/ads/desktop_ad_service.h"
#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/video/display.h"
#include "table/sound_manager.h"

namespace Fenzo {

GameSession::GameSession(const SessionOptions& options) {
  // The log is set up first, so that what opening the display says follows the choice.
  if (options.logWithTime) {
    platform::log::EchoToStdout();
    platform::log::SetTimeSource([this] { return Now(); });
  } else {
    platform::log::SetEcho(false);
  }
  engine_ = std::make_unique<platform::Engine>(
      platform::EngineOptions{.virtualClock = options.virtualClock,
                              .framesPerSecond = 60,
                              .skipIdleFrames = options.skipIdleFrames});
  // Before the display opens: the scene built meanwhile needs every component known.
  RegisterGameComponents(engine_->Registry());
  if (!options.buildAhead.empty()) engine_->BuildSceneAhead(options.buildAhead);
  if (options.display == SessionDisplay::None) {
    ui_ = std::make_unique<platform::ui::UiSystem>(*engine_, options.size);
  } else {
    platform::video::DisplayOptions displayOptions;
    displayOptions.backend = options.display == SessionDisplay::Window
                                 ? platform::video::Backend::Window
                                 : platform::video::Backend::Offscreen;
    displayOptions.size = options.size;
    displayOptions.rasterCacheFolder = options.rasterCacheFolder;
    displayOptions.firstScene = options.firstScene;
    auto display = platform::video::Display::Open(displayOptions);
    if (!display) throw std::runtime_error("the display cannot be opened");
    ui_ = std::make_unique<platform::ui::UiSystem>(*engine_, std::move(display));
  }
  tweens_ = std::make_unique<platform::TweenRunner>(*engine_);
  auto adOptions = platform::ads::DesktopAdOptions::FromEnvironment();
  // The music holds its breath while a full-screen ad is up.
  adOptions.onFullScreen = [](bool up) {
    if (auto* sound = SoundManager::Instance()) {
      sound->BgMusic().SetVolume(up ? 0.0f : Game::MUSICVOLUME);
    }
  };
  ads_ = std::make_unique<platform::ads::ScopedService>(
      platform::ads::DesktopAdService::Create(std::move(adOptions)));
}

GameSession::~GameSession() {
  platform::log::SetTimeSource(nullptr);
  // The scene goes while the interface and the tweens are still there to be let go of; they
  // unhook from the engine before it goes.
  engine_->DestroyAllObjects();
  tweens_.reset();
  ui_.reset();
  engine_.reset();
  platform::audio::Shutdown();
}

platform::video::Display* GameSession::display() {
  return ui_ ? ui_->display() : nullptr;
}

double GameSession::Now() const {
  return engine_ ? platform::NanosToSeconds(engine_->Time().realNanos) : 0.0;
}

bool GameSession::Load(const std::string& sceneName) {
  try {
    engine_->LoadSceneNow(sceneName);
    return true;
  } catch (const platform::SceneError& e) {
    std::fprintf(stderr, "fenzo: %s\n", e.what());
    return false;
  }
}

}  // namespace Fenzo
