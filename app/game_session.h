#pragma once
// One run of the game's host: the engine, the interface (with or without a display) and the
// tweens, with every component type registered, and the desktop's house ads as the advertising
// service. Headless runs use the virtual clock; a window uses the wall clock.

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui/ui_system.h"

namespace Fenzo {

enum class SessionDisplay { None, Window, Offscreen };

struct SessionOptions {
  bool virtualClock = true;
  SessionDisplay display = SessionDisplay::None;
  glm::ivec2 size{540, 960};  // the window in points; otherwise the screen in pixels
  bool logWithTime = false;   // echo the log, each line prefixed with the clock's time
  // Where large picture rasters are kept for the next start; empty: nowhere (headless runs
  // and tests stay out of the player's files).
  std::filesystem::path rasterCacheFolder{};
  // The scene the first frame shows, when a window opens: see DisplayOptions::firstScene.
  std::string firstScene{};
  // A scene (by name) built on another thread while the display opens, for the first Load.
  std::string buildAhead{};
  // On the virtual clock: skip the frames that would change nothing (nothing is drawn).
  bool skipIdleFrames = false;
};

class GameSession {
 public:
  // Throws std::runtime_error when a display was asked for and cannot be opened.
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Engine& engine() { return *engine_; }
  // Nullptr without a display.
  platform::video::Display* display();
  double Now() const;

  // Loads a scene by name at once; false (and a line on stderr) when it is refused.
  bool Load(const std::string& sceneName);

 private:
  std::unique_ptr<platform::ads::ScopedService> ads_;  // outlives the scene that uses it
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
  std::unique_ptr<platform::TweenRunner> tweens_;
};

}  // namespace Fenzo
