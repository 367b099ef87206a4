/*
 * Holds the out-of-line parts of the shared game state: the pace lookup, the log switch, the reset
 * and the state names. They work on static data or on their argument alone, so no Game object is
 * needed.
 */
#include "core/game.h"

#include "platform/log.h"

namespace Fenzo {

float Game::GetAIDifficultySpeed(Fenzo::AIdifficulty difficulty) {
  switch (difficulty) {
    case AIdifficulty::Easy:
      return EASYAISPEED;
    case AIdifficulty::Medium:
      return MEDIUMAISPEED;
    case AIdifficulty::Hard:
      return HARDAISPEED;
  }
  return -1.0f;
}

void Game::DisableDebugLog(bool disable, bool /*enableForEditor*/) {
  platform::log::SetEnabled(disable);
}

// Repeats the header's initialisers by hand, so a new variable there needs a line here too.
void Game::ResetForTests() {
  FreshLaunch = false;
  FlashShown = false;
  ProfileCreated = false;
  PlayerDraggingACard = false;
  PlayerCanDragTheCard = false;
  pause = false;
  MusicPlaying = false;
  // Before `::` the name can only mean the enumeration; on the left it is the static member.
  AIdifficulty = AIdifficulty::Easy;
  showInterstial = true;
  showBanner = true;
  adsRemoved = false;
  useAdaptiveBanner = false;
  kitePriority = 0;
  kiteBannerPriority = 0;
  AIAvatar.reset();
  gameState = GameState::PreGame;
  sceneState = SceneState::HomeScene;
  soundSprites_.clear();
  sfxSprites_.clear();
}

const char* ToString(Game::GameState state) {
  switch (state) {
    case Game::GameState::PreGame:
      return "PreGame";
    case Game::GameState::InGame:
      return "InGame";
    case Game::GameState::Pause:
      return "Pause";
    case Game::GameState::PostGame:
      return "PostGame";
  }
  return "";
}

}  // namespace Fenzo
