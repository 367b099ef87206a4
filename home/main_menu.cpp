/*
 * Runs the home screen: the splash, the dialogs, the back key and the step into a match. On
 * enabling, it settles the stored data first and then prepares the version label and the profile.
 * Each dialog's show and hide methods switch a scene object and record in _activeDialog which one
 * is in front; the back key reads that value to choose what to close. PlayGame() leads to a short
 * transition, after which the match scene is loaded. The Game flags carry the splash and scene
 * state across scene changes.
 */
#include "home/main_menu.h"

#include "ads/ads_manager.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/input.h"
#include "table/sound_manager.h"

namespace Fenzo {

namespace {

// The splash stays this long on the first start of a process, and the transition into a
// match plays this long before the match scene replaces the home scene.
constexpr double kSplashSeconds = 1.0;
constexpr double kTransitionSeconds = 0.75;

}  // namespace

MainMenu::MainMenu() {
  _femaleNames = {"Emma", "Olivia", "Ava",   "Sophia", "Lily", "Chloe", "Leah",
                  "Zoe",  "Luna",   "Hazel", "Nora",   "Mila", "Ella",  "Mia"};
  _maleNames = {"Liam", "Jacob", "Lucas", "Owen",  "Luke",  "Ryan",  "Hunter", "Mason",
                "Jack", "James", "Wyatt", "Henry", "David", "Ethan", "Thomas"};
}

// The strings are the names under which fields and operations are known outside the class, so a
// spelling such as "_satsDialog" must change together with whatever refers to it. ShowQuit() and
// ShowNoInternetAlert() are not listed, because the back key and RateUs() call them directly.
void MainMenu::DeclareFields(platform::Fields<MainMenu>& f) {
  f.Add("_splashScreen", &MainMenu::_splashScreen)
      .Add("_ScreenAnimation", &MainMenu::_ScreenAnimation)
      .Add("_transitionOverlay", &MainMenu::_transitionOverlay)
      .Add("_versionText", &MainMenu::_versionText)
      .Add("_settingsDialog", &MainMenu::_settingsDialog)
      .Add("_helpDialog", &MainMenu::_helpDialog)
      .Add("_quitAlert", &MainMenu::_quitAlert)
      .Add("_resetAlert", &MainMenu::_resetAlert)
      .Add("_changeOpponentAlert", &MainMenu::_changeOpponentAlert)
      .Add("_rateUsAlert", &MainMenu::_rateUsAlert)
      .Add("_noInternetAlert", &MainMenu::_noInternetAlert)
      .Add("_scrollRect", &MainMenu::_scrollRect)
      .Add("_playerName", &MainMenu::_playerName)
      .Add("_playerNameDisplay", &MainMenu::_playerNameDisplay)
      .Add("_profile_dialog", &MainMenu::_profile_dialog)
      .Add("_profile_dialog_back_button", &MainMenu::_profile_dialog_back_button)
      .Add("_saveButtonRect", &MainMenu::_saveButtonRect)
      .Add("_playerPicture", &MainMenu::_playerPicture)
      .Add("_profileSettingsIcon", &MainMenu::_profileSettingsIcon)
      .Add("_profileIcon", &MainMenu::_profileIcon)
      .AddRequired("_profilePictures", &MainMenu::_profilePictures)
      .Add("_avatarScrollRect", &MainMenu::_avatarScrollRect)
      .Add("_invalidNameAlert", &MainMenu::_invalidNameAlert)
      .Add("_difficultyDialog", &MainMenu::_difficultyDialog)
      .Add("_difficultyButtons", &MainMenu::_difficultyButtons)
      .Add("_soundIcon", &MainMenu::_soundIcon)
      .Add("_sfxIcon", &MainMenu::_sfxIcon)
      .Add("_satsDialog", &MainMenu::_satsDialog)
      .Add("_easyWins", &MainMenu::_easyWins)
      .Add("_mediumWins", &MainMenu::_mediumWins)
      .Add("_hardWins", &MainMenu::_hardWins)
      .Add("_totalPlayed", &MainMenu::_totalPlayed);
  // What the home screen's controls call.
  f.Operation("ShowSettingDialog", &MainMenu::ShowSettingDialog)
      .Operation("HideSettingDialog", &MainMenu::HideSettingDialog)
      .Operation("ShowHelp", &MainMenu::ShowHelp)
      .Operation("HideHelp", &MainMenu::HideHelp)
      .Operation("HideQuit", &MainMenu::HideQuit)
      .Operation("Quit", &MainMenu::Quit)
      .Operation("ShowResetDialog", &MainMenu::ShowResetDialog)
      .Operation("HideResetProfile", &MainMenu::HideResetProfile)
      .Operation("ShowChangeOpponentAlert", &MainMenu::ShowChangeOpponentAlert)
      .Operation("HideChangeOpponentAlert", &MainMenu::HideChangeOpponentAlert)
      .Operation("ShowRateUs", &MainMenu::ShowRateUs)
      .Operation("RateUs", &MainMenu::RateUs)
      .Operation("HideRateUs", &MainMenu::HideRateUs)
      .Operation("HideNoInternetAlert", &MainMenu::HideNoInternetAlert)
      .Operation("HideAlert", &MainMenu::HideAlert)
      .Operation("PlayGame", &MainMenu::PlayGame)
      .Operation("ChangeOpponent", &MainMenu::ChangeOpponent)
      .Operation("ShowProfileSettings", &MainMenu::ShowProfileSettings)
      .Operation("HideProfileSettings", &MainMenu::HideProfileSettings)
      .Operation("SetPlayerPicture", &MainMenu::SetPlayerPicture)
      .Operation("SaveAndContinue", &MainMenu::SaveAndContinue)
      .Operation("ResetProfile", &MainMenu::ResetProfile)
      .Operation("ChoosePlayMode", &MainMenu::ChoosePlayMode)
      .Operation("ShowPlayMode", &MainMenu::ShowPlayMode)
      .Operation("SavePlayMode", &MainMenu::SavePlayMode)
      .Operation("HidePlayMode", &MainMenu::HidePlayMode)
      .Operation("ToggleSound", &MainMenu::ToggleSound)
      .Operation("ToggleSfx", &MainMenu::ToggleSfx)
      .Operation("ShowPlayerSats", &MainMenu::ShowPlayerSats)
      .Operation("HidePlayerSats", &MainMenu::HidePlayerSats);
}

void MainMenu::Awake() {
  // shared_from_this() works only once a shared_ptr owns the object, so this cannot move into the
  // constructor. It returns the base type, hence the cast.
  current_ = platform::Ref<MainMenu>(std::static_pointer_cast<MainMenu>(shared_from_this()));
  // The argument reaches the log switch unchanged, so true turns output on.
  Game::DisableDebugLog(true, false);
  CreateNamesList();
}

void MainMenu::OnDestroy() {
  // Clears the reference only if it still points here; a newer menu may have registered itself in
  // its Awake() before this one is destroyed.
  if (current_.get() == this) current_ = nullptr;
}

void MainMenu::OnEnable() {
  Game::sceneState = Game::SceneState::HomeScene;
  // FlashShown outlives the scene, so coming back from a match does not show a completed splash
  // again.
  if (!Game::FlashShown) StartSequence(ShowSplash());
  if (auto* field = _playerName.get()) field->SetContentType(platform::ui::ContentType::Standard);
  // Erasing comes before the fresh-launch check, so that check sees the stored data as the erasure
  // left it. The reset token is saved only on the fresh-launch path.
  if (PlayerPreferences::CanResetData()) PlayerPreferences::EraseAll();
  if (PlayerPreferences::IsFreshLaunch()) {
    ShowProfileSettings();
    PlayerPreferences::SaveLastResetToken();
  }
  UpateGameVersion();
  PreparePlayerProfile();
}

void MainMenu::Update() {
  HandleBackbutton();
}

platform::Sequence MainMenu::ShowSplash() {
  Show(_splashScreen, true);
  // The second counts from the frame after the first one is drawn: a slow first frame (the
  // pictures rasterised, the display opened) would otherwise eat into it.
  co_await platform::WaitForNextFrame{};
  co_await platform::WaitForSeconds{kSplashSeconds};
  Show(_splashScreen, false);
  // Set only after the full wait, so an interrupted splash does not count as shown.
  Game::FlashShown = true;
}

// One decimal is asked for, so a VERSION of 1.1 reads "Version 1.1".
void MainMenu::UpateGameVersion() {
  if (auto* label = _versionText.get())
    label->SetText("Version " + platform::device::FormatNumber(Game::VERSION, "0.0"));
}

// _activeDialog holds one value and no stack, so each hide method names the state to return to.
// From the help dialog, the first press closes it and sets Settings, the second closes the
// settings and sets None, and the third opens the quit alert. A new dialog needs a case here, or
// the back key does nothing while it is open.
void MainMenu::HandleBackbutton() {
  if (!platform::input::BackKeyDown() || Game::sceneState != Game::SceneState::HomeScene) return;
  switch (_activeDialog) {
    case DialogState::None:
      ShowQuit();
      break;
    case DialogState::Settings:
      HideSettingDialog();
      break;
    case DialogState::ProfileSettings:
      HideProfileSettings();
      break;
    case DialogState::ModeSelection:
      HidePlayMode();
      break;
    case DialogState::Help:
      HideHelp();
      break;
    case DialogState::PlayerStats:
      HidePlayerSats();
      break;
    case DialogState::InvalidNameAlert:
      HideAlert();
      break;
    case DialogState::QuitAlert:
      HideQuit();
      break;
    case DialogState::ResetAlert:
      HideResetProfile();
      break;
    case DialogState::ChangeOpponentAlert:
      HideChangeOpponentAlert();
      break;
    case DialogState::RateUsAlert:
      HideRateUs();
      break;
    case DialogState::NoInternetAlert:
      HideNoInternetAlert();
      break;
  }
}

void MainMenu::Tap() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

// An unset reference is skipped, so a scene that lacks one of these objects still runs the rest of
// the method.
void MainMenu::Show(const platform::Ref<platform::SceneObject>& object, bool show) {
  if (auto* o = object.get()) o->SetActive(show);
}

void MainMenu::ShowSettingDialog() {
  _activeDialog = DialogState::Settings;
  Show(_settingsDialog, true);
  Tap();
}

void MainMenu::HideSettingDialog() {
  Show(_settingsDialog, false);
  Tap();
  _activeDialog = DialogState::None;
}

void MainMenu::ShowHelp() {
  Tap();
  _activeDialog = DialogState::Help;
  Show(_helpDialog, true);
  // Remembers where the text stands at each opening, so that HideHelp() can undo any scrolling and
  // the next opening starts from the same place.
  if (auto* content = _scrollRect.get())
    _startingScrollPosition = content->transform().EnsureRect().anchoredPosition;
}

void MainMenu::HideHelp() {
  if (auto* content = _scrollRect.get())
    content->transform().EnsureRect().anchoredPosition = _startingScrollPosition;
  Show(_helpDialog, false);
  Tap();
  // Help returns to Settings and not to None: that dialog was left active, and the back key must
  // close it next.
  _activeDialog = DialogState::Settings;
}

void MainMenu::ShowQuit() {
  platform::log::Write("ShowQuit()");
  if (auto* ads = AdsManager::instance.get()) ads->ShowInterstitial(false);
  _activeDialog = DialogState::QuitAlert;
  Show(_quitAlert, true);
  Tap();
}

void MainMenu::HideQuit() {
  Show(_quitAlert, false);
  Tap();
  _activeDialog = DialogState::None;
}

void MainMenu::Quit() {
  Tap();
  platform::device::QuitApplication();
}

void MainMenu::ShowResetDialog() {
  _activeDialog = DialogState::ResetAlert;
  Show(_resetAlert, true);
  Tap();
}

void MainMenu::HideResetProfile() {
  Show(_resetAlert, false);
  // The reset alert lies over the settings dialog, which this class leaves active while the alert
  // shows, so Settings is in front again.
  _activeDialog = DialogState::Settings;
  Tap();
}

void MainMenu::ShowChangeOpponentAlert() {
  _activeDialog = DialogState::ChangeOpponentAlert;
  Show(_changeOpponentAlert, true);
  Tap();
}

void MainMenu::HideChangeOpponentAlert() {
  _activeDialog = DialogState::Settings;
  Show(_changeOpponentAlert, false);
  Tap();
}

// The connection is checked before the store page is opened. Offline, the method ends with the
// no-internet alert in place of the rating dialog; online, the rating dialog closes once the page
// has been requested.
void MainMenu::RateUs() {
  if (!HasInternetConnection()) {
    ShowNoInternetAlert();
    return;
  }
  platform::device::OpenUrl(kStoreListingUrl);
  HideRateUs();
  Tap();
}

void MainMenu::HideRateUs() {
  _activeDialog = DialogState::Settings;
  Show(_rateUsAlert, false);
  Tap();
}

bool MainMenu::HasInternetConnection() {
  if (platform::device::NetworkReachable()) {
    platform::log::Write("Connected to internet");
    return true;
  }
  platform::log::Write("Error. Check internet connection!");
  return false;
}

void MainMenu::ShowNoInternetAlert() {
  _activeDialog = DialogState::NoInternetAlert;
  // The rating dialog is hidden here, so closing the alert leads back to the settings and not to
  // the rating question.
  Show(_rateUsAlert, false);
  Show(_noInternetAlert, true);
  Tap();
}

void MainMenu::HideNoInternetAlert() {
  _activeDialog = DialogState::Settings;
  Show(_noInternetAlert, false);
  Tap();
}

void MainMenu::HideAlert() {
  Show(_invalidNameAlert, false);
  Tap();
  // The profile dialog is still open under the alert, so the back key must act on it next, not on
  // the home screen.
  _activeDialog = DialogState::ProfileSettings;
}

void MainMenu::PlayGame() {
  if (Game::FreshLaunch) {
    // The first profile or difficulty is not saved yet: the profile dialog comes back as it was.
    Show(_profile_dialog, true);
  } else {
    // Only starts the transition; the match scene is requested 0.75 seconds later, at the end of
    // that sequence.
    StartSequence(LoadGameScene());
  }
  Tap();
}

// Sets the clip to run forward and activates its object before playing it. The overlay goes up
// before the wait, so it is in place for the whole transition.
platform::Sequence MainMenu::LoadGameScene() {
  if (auto* clip = _ScreenAnimation.get()) {
    clip->SetPlayMode(platform::ui::ClipPlayMode::Forward);
    clip->gameObject().SetActive(true);
  }
  Show(_transitionOverlay, true);
  if (auto* clip = _ScreenAnimation.get()) clip->Play();
  co_await platform::WaitForSeconds{kTransitionSeconds};
  // A splash still under way stops with the rest, so it shows again next time.
  StopAllSequences();
  // From here on HandleBackbutton() ignores the key, so a late press cannot open the quit alert
  // while the scenes change. No wait follows StopAllSequences(), so these last steps run in one
  // go.
  Game::sceneState = Game::SceneState::GameScene;
  platform::Engine::Current().LoadScene("Game");
}

// There is no default case; a value outside the enumeration falls out of the switch and gives
// "Unknown", so the result is never null.
const char* ToString(MainMenu::DialogState state) {
  switch (state) {
    case MainMenu::DialogState::None:
      return "None";
    case MainMenu::DialogState::Settings:
      return "Settings";
    case MainMenu::DialogState::ProfileSettings:
      return "ProfileSettings";
    case MainMenu::DialogState::ModeSelection:
      return "ModeSelection";
    case MainMenu::DialogState::Help:
      return "Help";
    case MainMenu::DialogState::PlayerStats:
      return "PlayerStats";
    case MainMenu::DialogState::InvalidNameAlert:
      return "InvalidNameAlert";
    case MainMenu::DialogState::QuitAlert:
      return "QuitAlert";
    case MainMenu::DialogState::ResetAlert:
      return "ResetAlert";
    case MainMenu::DialogState::ChangeOpponentAlert:
      return "ChangeOpponentAlert";
    case MainMenu::DialogState::RateUsAlert:
      return "RateUsAlert";
    case MainMenu::DialogState::NoInternetAlert:
      return "NoInternetAlert";
  }
  return "Unknown";
}

}  // namespace Fenzo
