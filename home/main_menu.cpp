#include "home/main_menu.h"

#include "core/game.h"
#include "platform/engine.h"
#include "table/sound_manager.h"

namespace Fenzo {

void MainMenu::OnEnable() {
  Game::sceneState = Game::SceneState::HomeScene;
}

void MainMenu::PlayGame() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  Game::sceneState = Game::SceneState::GameScene;
  platform::Engine::Current().LoadScene("Game");
}

}  // namespace Fenzo
