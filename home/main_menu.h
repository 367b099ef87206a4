#pragma once
// The home screen's controller: the start-up sequence (splash, the local-data reset, the first
// launch, the profile restored), the dialogs and which one is open, the back key, the profile
// and the computer opponent's identity, the difficulty, the sound switches, the statistics, and
// the way into a match. main_menu.cpp holds its life and navigation, main_menu_profile.cpp the
// profile and the opponent, main_menu_dialogs.cpp the difficulty, settings and statistics.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "home/profiel_pictures.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/vector_clip.h"
#include "players/player_types.h"

namespace Fenzo {

class MainMenu : public platform::Component {
 public:
  enum class DialogState : int32_t {
    None = 0,
    Settings = 1,
    ProfileSettings = 2,
    ModeSelection = 3,
    Help = 4,
    PlayerStats = 5,
    InvalidNameAlert = 6,
    QuitAlert = 7,
    ResetAlert = 8,
    ChangeOpponentAlert = 9,
    RateUsAlert = 10,
    NoInternetAlert = 11,
  };

  // The opponent's names by gender key, in the order the draws see them.
  using NameTable = std::vector<std::string>;

  // Where the rate-us control sends the player.
  static constexpr const char* kStoreListingUrl =
      "https://play.google.com/store/apps/details?id=com.fenzo.cardrace";
  // The name field holds this many user-perceived characters: what the seats and the result
  // panel show in full.
  static constexpr int32_t kNameCharacterLimit = 14;

  MainMenu();

  static void DeclareFields(platform::Fields<MainMenu>& f);

  // Navigation.
  void ShowSettingDialog();
  void HideSettingDialog();
  void ShowHelp();
  void HideHelp();
  void HideQuit();
  void Quit();
  void ShowResetDialog();
  void HideResetProfile();
  void ShowChangeOpponentAlert();
  void HideChangeOpponentAlert();
  void ShowRateUs() { RateUs(); }
  void RateUs();
  void HideRateUs();
  bool HasInternetConnection();
  void ShowNoInternetAlert();
  void HideNoInternetAlert();
  void HideAlert();
  void PlayGame();

  // Profile and opponent.
  void ChangeOpponent();
  void ShowProfileSettings();
  void HideProfileSettings();
  void SetPlayerPicture(int32_t index);
  void SetPlayerName(const std::string& name);
  void SaveAndContinue();
  void ShowInvalidNameAlert();
  void ResetProfile();

  // Difficulty, settings and statistics.
  void ChoosePlayMode(int32_t difficulty);
  void ShowPlayMode();
  void SavePlayMode();
  void HidePlayMode();
  void ToggleSound();
  void ToggleSfx();
  void ShowPlayerSats();
  void HidePlayerSats();

  int32_t PlayerPictureIndex = 0;
  std::string LocalPlayerName;

  // For tests and the headless runs.
  DialogState activeDialog() const { return _activeDialog; }
  static AIdifficulty highlightedDifficulty() { return _aiDifficulty; }
  const std::vector<std::pair<std::string, NameTable>>& namesList() const { return _namesList; }
  static MainMenu* Current() { return current_.get(); }
  const std::shared_ptr<const ProfielPictures>& profilePictures() const { return _profilePictures; }

  // The colours of the avatar frames and the difficulty buttons.
  static constexpr platform::Color kChosenFrame{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr platform::Color kOtherFrame{50 / 255.0f, 130 / 255.0f, 150 / 255.0f, 1.0f};
  static constexpr platform::Color kButtonNotChosen{0.0f, 0.0f, 0.0f, 37 / 255.0f};
  static constexpr platform::Color kLabelNotChosen{1.0f, 230 / 255.0f, 140 / 255.0f, 1.0f};
  static constexpr platform::Color kButtonChosen{1.0f, 190 / 255.0f, 120 / 255.0f, 1.0f};
  static constexpr platform::Color kLabelChosen{166 / 255.0f, 47 / 255.0f, 12 / 255.0f, 1.0f};

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // Its update reacts to the back key only, which comes as input.
  int64_t UpdateIdleUntil() const override { return kUpdateFollowsState; }
  void OnDestroy() override;

 private:
  // Life and navigation.
  platform::Sequence ShowSplash();
  platform::Sequence LoadGameScene();
  void ShowQuit();
  void UpateGameVersion();
  void HandleBackbutton();
  static void Tap();
  static void Show(const platform::Ref<platform::SceneObject>& object, bool show);

  // Profile and opponent.
  void CreateNamesList();
  std::pair<std::string, NameTable> GetNameList() const;
  std::string GetRandomNameAndPictureForAI(
      const std::pair<std::string, NameTable>& namelist,
      const std::map<std::string, std::vector<platform::ui::SpriteRef>>& avatarlist);
  void GetAIAvatar(const std::map<std::string, std::vector<platform::ui::SpriteRef>>& avatarlist);
  void PreparePlayerProfile();
  bool IsValidName();
  void SaveProfileSettings();
  void ScrollChosenAvatarIntoView();
  const std::map<std::string, std::vector<platform::ui::SpriteRef>>& AIPictures() const;
  platform::ui::SpriteRef AvatarSprite(int32_t index) const;

  // Difficulty.
  void ResetPlayModeButtons(int32_t difficulty);
  void RetrievePlayMode();
  void EndFirstLaunch();

  DialogState _activeDialog = DialogState::None;

  platform::Ref<platform::SceneObject> _splashScreen;
  platform::Ref<platform::ui::VectorClip> _ScreenAnimation;
  platform::Ref<platform::SceneObject> _transitionOverlay;
  platform::Ref<platform::TextLabel> _versionText;
  platform::Ref<platform::SceneObject> _settingsDialog;
  platform::Ref<platform::SceneObject> _helpDialog;
  platform::Ref<platform::SceneObject> _quitAlert;
  platform::Ref<platform::SceneObject> _resetAlert;
  platform::Ref<platform::SceneObject> _changeOpponentAlert;
  platform::Ref<platform::SceneObject> _rateUsAlert;
  platform::Ref<platform::SceneObject> _noInternetAlert;
  platform::Ref<platform::SceneObject> _scrollRect;
  glm::vec2 _startingScrollPosition{0.0f};

  glm::vec2 _saveButtonRectTempPos{0.0f};
  platform::Ref<platform::ui::InputField> _playerName;
  platform::Ref<platform::TextLabel> _playerNameDisplay;
  platform::Ref<platform::SceneObject> _profile_dialog;
  platform::Ref<platform::SceneObject> _profile_dialog_back_button;
  platform::Ref<platform::SceneObject> _saveButtonRect;
  platform::Ref<platform::ui::Image> _playerPicture;
  platform::Ref<platform::ui::Image> _profileSettingsIcon;
  platform::Ref<platform::SceneObject> _profileIcon;
  std::shared_ptr<const ProfielPictures> _profilePictures;
  std::vector<platform::Ref<platform::SceneObject>> _profilePictureFrames;
  platform::Ref<platform::SceneObject> _avatarScrollRect;
  glm::vec2 _AvatarStartingScrollPosition{0.0f};
  platform::Ref<platform::SceneObject> _invalidNameAlert;

  NameTable _femaleNames;
  NameTable _maleNames;
  // Visited in insertion order: "Female" first, "Male" second.
  std::vector<std::pair<std::string, NameTable>> _namesList;

  static inline AIdifficulty _aiDifficulty = AIdifficulty::Easy;
  platform::Ref<platform::SceneObject> _difficultyDialog;
  std::vector<platform::Ref<platform::SceneObject>> _difficultyButtons;
  platform::Ref<platform::ui::Image> _soundIcon;
  platform::Ref<platform::ui::Image> _sfxIcon;
  platform::Ref<platform::SceneObject> _satsDialog;
  platform::Ref<platform::TextLabel> _easyWins;
  platform::Ref<platform::TextLabel> _mediumWins;
  platform::Ref<platform::TextLabel> _hardWins;
  platform::Ref<platform::TextLabel> _totalPlayed;

  static inline platform::Ref<MainMenu> current_;
};

const char* ToString(MainMenu::DialogState state);

}  // namespace Fenzo
