// The difficulty dialog, the settings dialog's sound switches and the statistics dialog.

#include <string>

#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/log.h"
#include "table/sound_manager.h"

namespace Fenzo {

// Only marks a choice: Game::AIdifficulty and the store keep their value until SavePlayMode
// commits _aiDifficulty.
void MainMenu::ChoosePlayMode(int32_t difficulty) {
  ResetPlayModeButtons(difficulty);
  Tap();
}

// A button's position in _difficultyButtons is its difficulty value, so difficulty 1 lights the
// second button and dims the others. The list must therefore stay in the order of the enumeration.
// The value also becomes the pending choice in _aiDifficulty.
void MainMenu::ResetPlayModeButtons(int32_t difficulty) {
  for (size_t i = 0; i < _difficultyButtons.size(); ++i) {
    auto* button = _difficultyButtons[i].get();
    if (!button) continue;
    const bool chosen = static_cast<int32_t>(i) == difficulty;
    if (auto* background = button->GetComponent<platform::ui::Graphic>())
      background->SetColor(chosen ? kButtonChosen : kButtonNotChosen);
    // The label is expected as the button's first child; with another child in front, only the
    // background would change colour.
    if (!button->children().empty()) {
      if (auto* label = button->children().front()->GetComponent<platform::TextLabel>())
        label->SetColor(chosen ? kLabelChosen : kLabelNotChosen);
    }
  }
  _aiDifficulty = static_cast<AIdifficulty>(difficulty);
}

void MainMenu::ShowPlayMode() {
  // Starting from the difficulty in force drops a choice that was marked earlier but closed
  // without saving.
  _aiDifficulty = Game::AIdifficulty;
  ResetPlayModeButtons(static_cast<int32_t>(Game::AIdifficulty));
  _activeDialog = DialogState::ModeSelection;
  Show(_difficultyDialog, true);
  Tap();
}

// PreparePlayerProfile runs SavePlayMode on a fresh launch too, before the player has filled in
// the form. While ProfileCreated is false, the fresh-launch flag survives that call.
void MainMenu::EndFirstLaunch() {
  if (!Game::FreshLaunch || !Game::ProfileCreated) return;
  Game::FreshLaunch = false;
  if (auto* sound = SoundManager::Instance()) sound->SetSfxOn(_sfxIcon.get());
}

void MainMenu::SavePlayMode() {
  EndFirstLaunch();
  Game::AIdifficulty = _aiDifficulty;
  PlayerPreferences::SaveAIDifficultyStatus(Game::AIdifficulty);
  _activeDialog = DialogState::None;
  Show(_difficultyDialog, false);
  Tap();
}

// Closes without committing, so Game::AIdifficulty stays as it was. It still ends the first
// launch, because the profile is already saved by then.
void MainMenu::HidePlayMode() {
  EndFirstLaunch();
  _activeDialog = DialogState::None;
  Show(_difficultyDialog, false);
  Tap();
}

// Restores through SavePlayMode, which copies the value into Game::AIdifficulty. A stored -1, for
// example, becomes Easy both in memory and in the store.
void MainMenu::RetrievePlayMode() {
  const auto stored = PlayerPreferences::PlayerStats().AIdifficulty;
  const auto value = static_cast<int32_t>(stored);
  if (value < 0 || value > static_cast<int32_t>(AIdifficulty::Hard)) {
    // Only a damaged store holds such a value; the re-save below mends it.
    platform::log::Format("The stored difficulty {0} is unknown: playing Easy", value);
    _aiDifficulty = AIdifficulty::Easy;
  } else {
    _aiDifficulty = stored;
  }
  SavePlayMode();
}

void MainMenu::ToggleSound() {
  if (auto* sound = SoundManager::Instance()) sound->ToggleSound(_soundIcon.get());
}

void MainMenu::ToggleSfx() {
  if (auto* sound = SoundManager::Instance()) sound->ToggleSfx(_sfxIcon.get());
}

void MainMenu::ShowPlayerSats() {
  _activeDialog = DialogState::PlayerStats;
  Tap();
  Show(_satsDialog, true);
  const auto stats = PlayerPreferences::PlayerStats();
  auto fill = [](const platform::Ref<platform::TextLabel>& label, int32_t value) {
    if (auto* l = label.get()) l->SetText(std::to_string(value));
  };
  fill(_easyWins, stats.EasyWins);
  fill(_mediumWins, stats.MediumWins);
  fill(_hardWins, stats.HardWins);
  fill(_totalPlayed, stats.TotalPlayed);
}

// Goes back to Settings, not None, so the settings dialog counts as the open one again.
void MainMenu::HidePlayerSats() {
  _activeDialog = DialogState::Settings;
  Tap();
  Show(_satsDialog, false);
}

}  // namespace Fenzo
