// The profile dialog, the start-up's profile restore and reset, and the computer opponent's
// identity.

#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui/scroll_rect.h"
#include "platform/unicode.h"
#include "table/sound_manager.h"

namespace Fenzo {

namespace {

// AIPictures returns a reference, so its empty fallback must be an object that outlives the call;
// a temporary map would dangle.
const std::map<std::string, std::vector<platform::ui::SpriteRef>> kNoAvatars;

}  // namespace

// The keys do double duty: GetRandomNameAndPictureForAI looks them up in the avatar map and stores
// them as the opponent's gender. They must match that map's keys exactly. Clearing first keeps a
// second call from doubling the entries.
void MainMenu::CreateNamesList() {
  _namesList.clear();
  _namesList.emplace_back("Female", _femaleNames);
  _namesList.emplace_back("Male", _maleNames);
}

// The draw relies on Range leaving out its upper bound: with two lists it gives 0 or 1.
// CreateNamesList must have run before, since an empty list has no entry to return.
std::pair<std::string, MainMenu::NameTable> MainMenu::GetNameList() const {
  const int position = platform::random::Range(0, static_cast<int>(_namesList.size()));
  return _namesList[static_cast<size_t>(position)];
}

const std::map<std::string, std::vector<platform::ui::SpriteRef>>& MainMenu::AIPictures() const {
  return _profilePictures ? _profilePictures->GetAllAIAvatars() : kNoAvatars;
}

// A null result means there is no such avatar to show; callers test for it before relying on an
// index.
platform::ui::SpriteRef MainMenu::AvatarSprite(int32_t index) const {
  return _profilePictures ? _profilePictures->AvatarAt(index) : nullptr;
}

// Draws a name and a picture of the same gender, publishes the picture in Game::AIAvatar and saves
// the identity, so GetAIAvatar can find it again in a later run. The names must not be empty. When
// the gender has no entry in the avatar map, Game::AIAvatar keeps its earlier value and picture 0
// is saved.
std::string MainMenu::GetRandomNameAndPictureForAI(
    const std::pair<std::string, NameTable>& namelist,
    const std::map<std::string, std::vector<platform::ui::SpriteRef>>& avatarlist) {
  const auto& [gender, names] = namelist;
  const std::string name =
      names[static_cast<size_t>(platform::random::Range(0, static_cast<int>(names.size())))];
  int32_t picture = 0;
  if (auto avatars = avatarlist.find(gender); avatars != avatarlist.end()) {
    picture = platform::random::Range(0, static_cast<int>(avatars->second.size()));
    if (!avatars->second.empty()) Game::AIAvatar = avatars->second[static_cast<size_t>(picture)];
  }
  PlayerPreferences::SaveAIProfile(name, gender, picture);
  return name;
}

// Sets Game::AIAvatar at start-up. A fresh launch draws a new opponent; otherwise the stored
// gender and picture index are looked up again.
void MainMenu::GetAIAvatar(
    const std::map<std::string, std::vector<platform::ui::SpriteRef>>& avatarlist) {
  if (Game::FreshLaunch) {
    GetRandomNameAndPictureForAI(GetNameList(), avatarlist);
    return;
  }
  const auto stats = PlayerPreferences::PlayerStats();
  auto avatars = avatarlist.find(stats.AIGender);
  // The end test must come first, because the later ones read through the iterator. With five
  // pictures, indexes 0 to 4 pass and 5 counts as unknown.
  const bool known = avatars != avatarlist.end() && stats.AIPictureIndex >= 0 &&
                     static_cast<size_t>(stats.AIPictureIndex) < avatars->second.size();
  if (!known) {
    // Only a damaged store holds such values: the player meets someone new instead.
    platform::log::Format("The stored opponent ({0}, picture {1}) is unknown: choosing a new one",
                          stats.AIGender, stats.AIPictureIndex);
    GetRandomNameAndPictureForAI(GetNameList(), avatarlist);
    return;
  }
  Game::AIAvatar = avatars->second[static_cast<size_t>(stats.AIPictureIndex)];
}

void MainMenu::ChangeOpponent() {
  GetRandomNameAndPictureForAI(GetNameList(), AIPictures());
  _activeDialog = DialogState::Settings;
  HideChangeOpponentAlert();
}

// Game::FreshLaunch must be settled before this runs, as it decides between blank defaults and the
// stored profile, here and again in GetAIAvatar.
void MainMenu::PreparePlayerProfile() {
  if (Game::FreshLaunch) {
    SetPlayerPicture(0);
    SetPlayerName("");
    ChoosePlayMode(static_cast<int32_t>(AIdifficulty::Easy));
    SavePlayMode();
  } else {
    const auto stats = PlayerPreferences::PlayerStats();
    PlayerPictureIndex = stats.PlayerPictureIndex;
    LocalPlayerName = stats.LocalPlayerName;
    if (!AvatarSprite(PlayerPictureIndex)) {
      platform::log::Format("The stored avatar {0} is unknown: showing avatar 0",
                            PlayerPictureIndex);
      // The replacement is made in memory only; the store keeps the old index until the player
      // saves a profile.
      PlayerPictureIndex = 0;
    }
    if (auto* icon = _profileSettingsIcon.get()) icon->SetSprite(AvatarSprite(PlayerPictureIndex));
    if (auto* label = _playerNameDisplay.get()) {
      label->SetText(LocalPlayerName);
      label->gameObject().SetActive(true);
    }
    SetPlayerPicture(PlayerPictureIndex);
    SetPlayerName(LocalPlayerName);
    RetrievePlayMode();
  }
  GetAIAvatar(AIPictures());
  if (auto* sound = SoundManager::Instance())
    sound->UpdateAudioSettings(_soundIcon.get(), _sfxIcon.get());
}

void MainMenu::ShowProfileSettings() {
  if (Game::FreshLaunch) {
    // The first-launch form: no way out but a saved profile, so the save button is centred.
    Show(_profileIcon, false);
    Show(_profile_dialog_back_button, false);
    _activeDialog = DialogState::None;
    if (auto* save = _saveButtonRect.get()) {
      auto& rect = save->transform().EnsureRect();
      // The place is remembered before the button moves, so SaveProfileSettings can put it back
      // once the first profile is saved.
      _saveButtonRectTempPos = rect.anchoredPosition;
      rect.anchoredPosition.x = 0.0f;
    }
  } else {
    Tap();
    _activeDialog = DialogState::ProfileSettings;
  }
  // Refills the field from the saved name, which discards text typed in an earlier visit that was
  // not saved.
  SetPlayerName(LocalPlayerName);
  Show(_profile_dialog, true);
  // The frames are gathered once, at the first opening. SetPlayerPicture takes a frame's position
  // in this list as its avatar index, so the tag search must yield them in avatar order.
  if (_profilePictureFrames.empty()) {
    for (auto* frame : platform::Engine::Current().FindObjectsWithTag("PictureFrame"))
      _profilePictureFrames.emplace_back(frame->shared_from_this());
  }
  // Repeated here because the frames may only just have been gathered; an earlier call could
  // colour none of them.
  SetPlayerPicture(PlayerPictureIndex);
  ScrollChosenAvatarIntoView();
  // Read after the scroll above, so HideProfileSettings returns the list to the chosen avatar and
  // not to where the player dragged it.
  if (auto* list = _avatarScrollRect.get())
    _AvatarStartingScrollPosition = list->transform().EnsureRect().anchoredPosition;
}

void MainMenu::ScrollChosenAvatarIntoView() {
  // The saved avatar may lie past the list's edge, where the player would not see it marked.
  auto* content = _avatarScrollRect.get();
  auto* list = content ? content->parent() : nullptr;
  auto* scroll = list ? list->GetComponent<platform::ui::ScrollRect>() : nullptr;
  if (!scroll || PlayerPictureIndex < 0 ||
      static_cast<size_t>(PlayerPictureIndex) >= _profilePictureFrames.size())
    return;
  auto* frame = _profilePictureFrames[static_cast<size_t>(PlayerPictureIndex)].get();
  if (!frame) return;
  const float frameCentre = frame->transform().EnsureRect().anchoredPosition.x;
  const float viewWidth = list->transform().RectSize().x;
  glm::vec2 position = content->transform().EnsureRect().anchoredPosition;
  // Shifts the content so the frame's centre meets the middle of the view: with a view 600 wide
  // and a frame centred at 900, x becomes 300 - 900 = -600, which brings the frame to 300.
  position.x = viewWidth / 2.0f - frameCentre;
  scroll->SetContentPosition(position);
}

void MainMenu::HideProfileSettings() {
  Show(_profile_dialog, false);
  if (auto* list = _avatarScrollRect.get())
    list->transform().EnsureRect().anchoredPosition = _AvatarStartingScrollPosition;
  Tap();
  _activeDialog = DialogState::None;
}

// Previews a choice without touching PlayerPictureIndex. Until saving, the choice lives only in
// the preview image's sprite, which SaveProfileSettings reads back. An index without a sprite
// leaves the preview as it was.
void MainMenu::SetPlayerPicture(int32_t index) {
  for (size_t i = 0; i < _profilePictureFrames.size(); ++i) {
    auto* frame = _profilePictureFrames[i].get();
    auto* graphic = frame ? frame->GetComponent<platform::ui::Graphic>() : nullptr;
    if (graphic) graphic->SetColor(static_cast<int32_t>(i) == index ? kChosenFrame : kOtherFrame);
  }
  if (auto* preview = _playerPicture.get(); preview && AvatarSprite(index))
    preview->SetSprite(AvatarSprite(index));
}

void MainMenu::SetPlayerName(const std::string& name) {
  if (auto* field = _playerName.get()) field->SetText(name);
}

bool MainMenu::IsValidName() {
  // Counted as a reader counts: an accented letter or an emoji is one character.
  const std::string typed = _playerName ? _playerName->text() : std::string();
  // At least three characters are needed: "Jo" counts 2 and raises the alert, "Ana" counts 3 and
  // passes.
  if (platform::unicode::CountGraphemes(typed) > 2) return true;
  ShowInvalidNameAlert();
  return false;
}

void MainMenu::ShowInvalidNameAlert() {
  _activeDialog = DialogState::InvalidNameAlert;
  Show(_invalidNameAlert, true);
}

// On a first launch the difficulty dialog follows the profile. ShowPlayMode comes last because
// HideProfileSettings sets the open dialog to None, which would wipe out ModeSelection.
void MainMenu::SaveAndContinue() {
  if (!IsValidName()) return;
  if (!Game::FreshLaunch) {
    SaveProfileSettings();
    return;
  }
  HideProfileSettings();
  SaveProfileSettings();
  ShowPlayMode();
}

void MainMenu::SaveProfileSettings() {
  const std::string typed = _playerName ? _playerName->text() : std::string();
  LocalPlayerName = platform::device::UpperFirstCharacter(typed);
  // Recovers the index by finding the previewed sprite among the avatars. The first match wins,
  // and a sprite that is not in the list leaves 0.
  PlayerPictureIndex = 0;
  if (_profilePictures && _playerPicture) {
    const auto& avatars = _profilePictures->avatarSprites;
    for (size_t i = 0; i < avatars.size(); ++i) {
      if (avatars[i] == _playerPicture->sprite()) {
        PlayerPictureIndex = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (auto* icon = _profileSettingsIcon.get()) icon->SetSprite(AvatarSprite(PlayerPictureIndex));
  if (auto* label = _playerNameDisplay.get()) label->SetText(LocalPlayerName);
  PlayerPreferences::SaveLocalPlayerProfile(LocalPlayerName, PlayerPictureIndex);
  if (Game::FreshLaunch) {
    // Lets EndFirstLaunch lower the fresh-launch flag when the difficulty dialog is saved or
    // closed. The flag itself stays up here, since SaveAndContinue has still to show that dialog.
    Game::ProfileCreated = true;
    Show(_profile_dialog_back_button, true);
    Show(_profileIcon, true);
    if (auto* save = _saveButtonRect.get())
      save->transform().EnsureRect().anchoredPosition = _saveButtonRectTempPos;
  } else {
    HideProfileSettings();
  }
}

// The order matters. The fresh-launch flag goes up before PreparePlayerProfile and
// ShowProfileSettings, which both branch on it, and the reset token is written after the erase,
// which would otherwise delete it.
void MainMenu::ResetProfile() {
  Tap();
  PlayerPreferences::EraseAll();
  Game::FreshLaunch = true;
  PlayerPictureIndex = 0;
  LocalPlayerName.clear();
  HideResetProfile();
  HideSettingDialog();
  PlayerPreferences::SaveLastResetToken();
  PreparePlayerProfile();
  ShowProfileSettings();
  _activeDialog = DialogState::None;
}

}  // namespace Fenzo
