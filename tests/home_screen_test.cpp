// The home screen on the real scene: the first launch step by step, the back key in every
// dialog, the name rule and the saved form of names, the avatar and difficulty dialogs
// dismissed and saved, the opponent changed, the profile reset, the statistics, the splash
// against an early tap on play, the version label, and what a damaged store may hold.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/device.h"
#include "platform/kv_store.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"
#include "support/screen_boxes.h"

namespace {

using Fenzo::AIdifficulty;
using Fenzo::Game;
using Fenzo::MainMenu;
using Fenzo::PlayerPreferences;
using State = Fenzo::MainMenu::DialogState;

// Paths are looked up from the scene's root by Find, so renaming an object in the scene means
// changing them here.
constexpr const char* kProfileDialog = "Dialogs/ProfileDialog";
constexpr const char* kNameField = "Dialogs/ProfileDialog/NameField";
constexpr const char* kSave = "Dialogs/ProfileDialog/Save";
constexpr const char* kDifficultyDialog = "Dialogs/DifficultyDialog";
constexpr const char* kSettings = "Dialogs/SettingsDialog";
// The whole line as the audio log writes it. Taps() compares it exactly, so another file or
// another last number would count as no tap.
constexpr const char* kTap = "one-shot audio/button_tap.wav 0.5";

class HomeScreenTest : public test_support::MatchFixture {
 protected:
  // The locale is global. Left in place, it would change the upper-casing and the version label
  // that later tests expect.
  ~HomeScreenTest() override { platform::device::SetLocale(""); }

  // The home scene, past its splash (which takes every touch while it shows).
  void LoadHome() {
    // Where the splash has already been shown in this process it stays hidden, and the wait ends
    // at once.
    LoadHomeUnderTheSplash();
    RunUntil([&] { return !Shown("Splash/Splash"); }, 1.5);
  }
  void LoadHomeUnderTheSplash() {
    engine_->LoadSceneNow("HomeScene");
    RunFrame();
  }
  // A stored profile, as a player who went through the first launch leaves it.
  static void StoreProfile(const std::string& name = "Ada", int32_t picture = 2,
                           AIdifficulty difficulty = AIdifficulty::Medium) {
    // The values are written through PlayerPreferences, which also keeps them in memory. Tests
    // call ForgetSnapshot afterwards so that the home screen has to read them back from the store.
    PlayerPreferences::SaveLocalPlayerProfile(name, picture);
    // Picture 1 of the female avatars; the test of returning from a match looks for exactly this
    // one.
    PlayerPreferences::SaveAIProfile("Mia", "Female", 1);
    PlayerPreferences::SaveAIDifficultyStatus(difficulty);
    // Without the current token the start-up would erase the profile and begin a first launch.
    PlayerPreferences::SaveLastResetToken();
    PlayerPreferences::SaveSFXStatus(false);
  }

  // Looked up on every call, because several tests load the scene again and a kept reference would
  // point at the old menu. The scene must be loaded first.
  MainMenu& menu() const { return *MainMenu::Current(); }
  State state() const { return menu().activeDialog(); }
  // The key is only queued by the call; the frame after it lets the menu act on it.
  void Back() {
    platform::input::InjectBackKey();
    RunFrame();
  }
  // The field may already hold the saved name, so it is emptied first; the tap then gives it the
  // focus that the injected text goes to. The name passes through the field's own character limit
  // on the way.
  void TypeName(const std::string& name) {
    auto* field = engine_->Find(kNameField)->GetComponent<platform::ui::InputField>();
    field->SetText("");
    Tap(kNameField);
    platform::input::InjectText(name);
    RunFrame();
  }
  // Path and component are taken for granted: a wrong path ends the test program rather than
  // failing one check.
  std::string Text(const char* path) const {
    return engine_->Find(path)->GetComponent<platform::TextLabel>()->text();
  }
  // Returns a bare pointer, used to compare sprites by identity; the image keeps the ownership.
  const platform::ui::Sprite* Picture(const char* path) const {
    return engine_->Find(path)->GetComponent<platform::ui::Image>()->sprite().get();
  }
  const platform::ui::Sprite* PlayerAvatar(int index) const {
    return menu_pictures()->avatarSprites[static_cast<size_t>(index)].get();
  }
  std::shared_ptr<const Fenzo::ProfielPictures> menu_pictures() const {
    return menu().profilePictures();
  }
  // Tells the two forms of the profile dialog apart: 0 in the first launch, where save stands
  // without a back button, and above 0 in the ordinary form.
  float SaveButtonX() const {
    return engine_->Find(kSave)->transform().EnsureRect().anchoredPosition.x;
  }
  // Runs the first launch to its end: a name, then the difficulty dialog saved.
  void CompleteFirstLaunch(const std::string& name = "abc") {
    // The name needs at least three characters. A shorter one raises the alert, and the difficulty
    // dialog would not open for the second tap.
    TypeName(name);
    Tap(kSave);
    Tap("Dialogs/DifficultyDialog/Save");
  }
  int Taps() const {
    int taps = 0;
    // A comparison adds 1 for a match and 0 otherwise.
    for (const auto& sound : Sounds()) taps += sound == kTap;
    return taps;
  }
};

TEST_F(HomeScreenTest, TheFirstLaunchAsksForAProfileThenADifficultyAndThenStartsTheMusic) {
  LoadHome();
  // The profile dialog opens in its first-launch form: no way out but a saved name.
  EXPECT_TRUE(Game::FreshLaunch);
  EXPECT_TRUE(Shown(kProfileDialog));
  EXPECT_FALSE(Shown("Dialogs/ProfileDialog/Back"));
  EXPECT_FALSE(Shown("Home/Screen/Profile"));
  // The dialog is visible although no dialog is reported as active. Opened in its ordinary form it
  // reports ProfileSettings.
  EXPECT_EQ(state(), State::None);
  EXPECT_EQ(SaveButtonX(), 0.0f);
  // The start-up writes the current token even when there was no profile to erase.
  EXPECT_EQ(PlayerPreferences::PlayerStats().LastResetToken, 9);
  EXPECT_EQ(PlayerPreferences::PlayerStats().AIdifficulty, AIdifficulty::Easy);
  const auto opponent = PlayerPreferences::PlayerStats();
  // The opponent is drawn at random, so only the range of the result can be checked.
  EXPECT_TRUE(opponent.AIGender == "Female" || opponent.AIGender == "Male");
  EXPECT_NE(Game::AIAvatar, nullptr);

  // Play only brings the profile dialog back.
  engine_->Find(kProfileDialog)->SetActive(false);
  Tap("Home/Screen/Play");
  EXPECT_TRUE(Shown(kProfileDialog));
  EXPECT_EQ(state(), State::None);

  // A two-letter name is refused; the alert's back key returns to the profile dialog.
  TypeName("ab");
  Tap(kSave);
  EXPECT_EQ(state(), State::InvalidNameAlert);
  EXPECT_TRUE(Shown("Dialogs/InvalidNameAlert"));
  EXPECT_TRUE(PlayerPreferences::IsFreshLaunch());  // nothing stored for the refused name
  Back();
  // The way back from the alert does report ProfileSettings, unlike the first opening above.
  EXPECT_EQ(state(), State::ProfileSettings);
  EXPECT_FALSE(Shown("Dialogs/InvalidNameAlert"));
  EXPECT_TRUE(Shown(kProfileDialog));

  Tap("Dialogs/ProfileDialog/AvatarList/Content/Frame1");
  TypeName("abc");
  Tap(kSave);
  EXPECT_TRUE(Game::ProfileCreated);
  EXPECT_FALSE(Shown(kProfileDialog));
  EXPECT_TRUE(Shown(kDifficultyDialog));
  EXPECT_EQ(state(), State::ModeSelection);
  EXPECT_GT(SaveButtonX(), 0.0f);  // back in its designed place
  EXPECT_TRUE(Shown("Home/Screen/Profile"));
  // The saved form, not the typed one: "abc" becomes "Abc".
  EXPECT_EQ(Text("Home/Screen/Profile/Name"), "Abc");
  EXPECT_EQ(PlayerPreferences::PlayerStats().PlayerPictureIndex, 1);
  // A saved profile alone does not end the first launch; saving the difficulty does, a few lines
  // below.
  EXPECT_TRUE(Game::FreshLaunch);
  audio_->Clear();

  Tap("Dialogs/DifficultyDialog/Hard");
  Tap("Dialogs/DifficultyDialog/Save");
  EXPECT_FALSE(Game::FreshLaunch);
  EXPECT_TRUE(Game::MusicPlaying);
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Hard);
  EXPECT_EQ(PlayerPreferences::PlayerStats().AIdifficulty, AIdifficulty::Hard);
  EXPECT_EQ(state(), State::None);
  // A second save does not start the music again.
  const auto lines = audio_->Lines().size();
  menu().ShowPlayMode();
  Tap("Dialogs/DifficultyDialog/Save");
  // Only lines added since the count was taken are searched. The tap sound is logged as "one-shot"
  // and so does not match "play ".
  for (size_t i = lines; i < audio_->Lines().size(); ++i)
    EXPECT_EQ(audio_->Lines()[i].find("play "), std::string::npos) << audio_->Lines()[i];
}

// Each case loads the scene, opens a dialog and presses the back key once, then compares the state
// and the visible dialog with its row in the table.
TEST_F(HomeScreenTest, TheBackKeyClosesWhatIsOpenAndStepsBackOneDialog) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  // Makes RateUs in the "no internet" case end in the alert on a machine that is online too.
  platform::device::SetNetworkReachableOverride(false);
  // A null dialog means that nothing is open beforehand, so the visibility checks are left out and
  // only the state is compared.
  struct Case {
    const char* name;
    std::function<void(MainMenu&)> open;
    State before;
    const char* dialog;  // shown before the back key, hidden after it
    State after;
  };
  const std::vector<Case> cases = {
      {"home", [](MainMenu&) {}, State::None, nullptr, State::QuitAlert},
      {"quit", [](MainMenu& m) { m.HideQuit(); }, State::None, nullptr, State::QuitAlert},
      {"settings", [](MainMenu& m) { m.ShowSettingDialog(); }, State::Settings, kSettings,
       State::None},
      {"profile", [](MainMenu& m) { m.ShowProfileSettings(); }, State::ProfileSettings,
       kProfileDialog, State::None},
      {"difficulty", [](MainMenu& m) { m.ShowPlayMode(); }, State::ModeSelection, kDifficultyDialog,
       State::None},
      {"help",
       [](MainMenu& m) {
         // Settings is opened first here and in the cases below that step back to it, as a player
         // would reach these dialogs.
         m.ShowSettingDialog();
         m.ShowHelp();
       },
       State::Help, "Dialogs/HelpDialog", State::Settings},
      {"statistics",
       [](MainMenu& m) {
         m.ShowSettingDialog();
         m.ShowPlayerSats();
       },
       State::PlayerStats, "Dialogs/StatsDialog", State::Settings},
      {"reset",
       [](MainMenu& m) {
         m.ShowSettingDialog();
         m.ShowResetDialog();
       },
       State::ResetAlert, "Dialogs/ResetAlert", State::Settings},
      {"change opponent",
       [](MainMenu& m) {
         m.ShowSettingDialog();
         m.ShowChangeOpponentAlert();
       },
       State::ChangeOpponentAlert, "Dialogs/ChangeOpponentAlert", State::Settings},
      {"no internet",
       [](MainMenu& m) {
         m.ShowSettingDialog();
         m.RateUs();
       },
       State::NoInternetAlert, "Dialogs/NoInternetAlert", State::Settings},
      {"invalid name",
       [](MainMenu& m) {
         m.ShowProfileSettings();
         // One character is under the minimum of three, so saving raises the alert. The name is
         // set on the menu directly, without the field.
         m.SetPlayerName("x");
         m.SaveAndContinue();
       },
       State::InvalidNameAlert, "Dialogs/InvalidNameAlert", State::ProfileSettings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so that a dialog left open by the last one cannot change the
    // result.
    LoadHome();
    c.open(menu());
    RunFrame();
    EXPECT_EQ(state(), c.before);
    if (c.dialog) {
      EXPECT_TRUE(Shown(c.dialog));
    }
    Back();
    EXPECT_EQ(state(), c.after);
    if (c.dialog) {
      EXPECT_FALSE(Shown(c.dialog));
    }
  }
  // Hands the answer back to the device; the override is global and would reach later tests.
  platform::device::SetNetworkReachableOverride(std::nullopt);
}

TEST_F(HomeScreenTest, TheQuitAlertAsksForAnInterstitialAndASecondBackKeyClosesIt) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  Back();
  EXPECT_EQ(state(), State::QuitAlert);
  EXPECT_TRUE(Shown("Dialogs/QuitAlert"));
  // The request is seen only through its log line; the test does not depend on an advertisement
  // appearing.
  EXPECT_TRUE(Log().Contains("ShowQuit()"));
  Back();
  EXPECT_EQ(state(), State::None);
  EXPECT_FALSE(Shown("Dialogs/QuitAlert"));
}

TEST_F(HomeScreenTest, HelpScrollsBackToWhereItWasWhenItOpened) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  menu().ShowSettingDialog();
  // Opened by its button, so that the start position is read from the content as a player would
  // find it.
  Tap("Dialogs/SettingsDialog/Help");
  auto& content = engine_->Find("Dialogs/HelpDialog/Scroll/Content")->transform().EnsureRect();
  const glm::vec2 start = content.anchoredPosition;
  // Moves the content by hand in place of a drag. The reference stays good because the scene is
  // not loaded again in this test.
  content.anchoredPosition.y += 300.0f;
  Back();
  // Exact equality is right here, since closing has to put the same position back and not one near
  // it.
  EXPECT_EQ(content.anchoredPosition, start);
  EXPECT_EQ(state(), State::Settings);
  Back();
  EXPECT_EQ(state(), State::None);
}

// Three characters are the least that is accepted, and they are counted as a reader sees them, not
// as bytes or code points. Each case starts from the stored name "Old", so a refusal can be told
// from a save.
TEST_F(HomeScreenTest, NamesAreCountedByCharacterAndSavedWithTheFirstOneUpperCased) {
  struct Case {
    const char* typed;
    const char* locale;
    const char* saved;  // nullptr: refused
  };
  // "  a" passes because spaces count and are not trimmed, and a space has no capital. In "mIXed"
  // only the first letter changes. "ice" gives a dotted capital in Turkish and a plain one in
  // English. The thumb and its skin tone are two code points but one character, which makes three
  // with "ab". Hebrew has no capitals and stays as typed.
  const Case cases[] = {
      {"abc", "en_US", "Abc"},
      {"  a", "en_US", "  a"},
      {"é…x", "fr_FR", "É…x"},
      {"mIXed", "en_US", "MIXed"},
      {"ice", "tr_TR", "İce"},
      {"ice", "en_US", "Ice"},
      {"ab", "en_US", nullptr},
      // One accented letter written as two code points is still one character.
      {"e\u0301x", "en_US", nullptr},
      {"👍🏽ab", "en_US", "👍🏽ab"},
      {"יעל", "he_IL", "יעל"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Set before the name is saved, because the upper-casing follows the locale in force at that
    // moment.
    platform::device::SetLocale(c.locale);
    StoreProfile("Old");
    PlayerPreferences::ForgetSnapshot();
    LoadHome();
    menu().ShowProfileSettings();
    TypeName(c.typed);
    Tap(kSave);
    if (c.saved) {
      EXPECT_EQ(state(), State::None);
      EXPECT_EQ(PlayerPreferences::PlayerStats().LocalPlayerName, c.saved);
      EXPECT_EQ(Text("Home/Screen/Profile/Name"), c.saved);
    } else {
      // The alert is up and the store still holds the earlier name.
      EXPECT_EQ(state(), State::InvalidNameAlert);
      EXPECT_EQ(PlayerPreferences::PlayerStats().LocalPlayerName, "Old");
    }
  }
}

// Needs no call to open the dialog: without a stored profile the first launch shows it.
TEST_F(HomeScreenTest, TheNameFieldKeepsNamesTheTableCanShow) {
  LoadHome();
  TypeName("Bartholomew-Maximilian");
  auto* field = engine_->Find(kNameField)->GetComponent<platform::ui::InputField>();
  // 22 characters are typed and the first 14 stay; the rest is dropped and the name is not
  // refused.
  EXPECT_EQ(field->text(), "Bartholomew-Ma");
  EXPECT_EQ(field->characterLimit(), MainMenu::kNameCharacterLimit);
}

TEST_F(HomeScreenTest, AnAvatarChosenAndDismissedIsNotKept) {
  StoreProfile("Ada", 2);
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  menu().ShowProfileSettings();
  RunFrame();
  // The list opens with the saved avatar in view, wherever it lies in the list.
  const auto boxes = test_support::ScreenBoxes(*engine_);
  const auto& view = boxes.at(engine_->Find("Dialogs/ProfileDialog/AvatarList"));
  const auto& saved = boxes.at(engine_->Find("Dialogs/ProfileDialog/AvatarList/Content/Frame2"));
  // The whole frame has to lie within the list's view; a partly scrolled one would fail.
  EXPECT_TRUE(test_support::Inside(saved, view.min, view.max));
  Tap("Dialogs/ProfileDialog/AvatarList/Content/Frame3");
  // The preview follows the tap at once, before anything is saved.
  EXPECT_EQ(Picture("Dialogs/ProfileDialog/Preview"), PlayerAvatar(3));
  // The name is changed too, so that leaving by the back button is seen to drop both changes.
  TypeName("Bob");
  Tap("Dialogs/ProfileDialog/Back");
  EXPECT_EQ(state(), State::None);
  EXPECT_EQ(PlayerPreferences::PlayerStats().PlayerPictureIndex, 2);
  menu().ShowProfileSettings();
  RunFrame();
  // Opening again starts from the saved profile and not from what was last chosen on the screen.
  EXPECT_EQ(Picture("Dialogs/ProfileDialog/Preview"), PlayerAvatar(2));
  EXPECT_EQ(engine_->Find(kNameField)->GetComponent<platform::ui::InputField>()->text(), "Ada");
  auto frameColour = [&](int i) {
    const std::string path = "Dialogs/ProfileDialog/AvatarList/Content/Frame" + std::to_string(i);
    return engine_->Find(path)->GetComponent<platform::ui::Graphic>()->color();
  };
  // The highlight must move back with the preview, or the list would mark an avatar that is not in
  // force.
  EXPECT_EQ(frameColour(2), MainMenu::kChosenFrame);
  EXPECT_EQ(frameColour(3), MainMenu::kOtherFrame);
}

// The draw is random, so the test compares the places that must agree: the avatar the game holds,
// the stored gender and picture, and the name list of that gender.
TEST_F(HomeScreenTest, ChangingTheOpponentStoresWhatTheMatchWillShow) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  menu().ShowSettingDialog();
  Tap("Dialogs/SettingsDialog/ChangeOpponent");
  Tap("Dialogs/ChangeOpponentAlert/Confirm");
  EXPECT_EQ(state(), State::Settings);
  EXPECT_FALSE(Shown("Dialogs/ChangeOpponentAlert"));
  const auto stats = PlayerPreferences::PlayerStats();
  const auto& avatars = menu_pictures()->GetAllAIAvatars().at(stats.AIGender);
  EXPECT_EQ(Game::AIAvatar, avatars.at(static_cast<size_t>(stats.AIPictureIndex)));
  // Entry 0 holds the female names and entry 1 the male ones; the next check confirms the order by
  // the label kept with each list.
  const auto& names = stats.AIGender == "Female" ? menu().namesList()[0] : menu().namesList()[1];
  EXPECT_EQ(names.first, stats.AIGender);
  EXPECT_NE(std::find(names.second.begin(), names.second.end(), stats.AIName), names.second.end());
}

TEST_F(HomeScreenTest, OpponentsAreDrawnEvenlyByGenderAndName) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  std::map<std::string, int> genders;
  std::map<std::string, int> femaleNames;
  // About 1400 draws fall to each gender and about 100 to each of the 14 female names.
  constexpr int kDraws = 2800;
  for (int i = 0; i < kDraws; ++i) {
    // Called directly, without the alert, to keep thousands of draws quick. Each one is stored, so
    // the result can be read back from the statistics.
    menu().ChangeOpponent();
    const auto stats = PlayerPreferences::PlayerStats();
    ++genders[stats.AIGender];
    if (stats.AIGender == "Female") ++femaleNames[stats.AIName];
  }
  // The standard deviation is sqrt(2800 * 0.5 * 0.5), about 26, so 150 is more than five of them
  // and a fair draw very rarely fails.
  EXPECT_NEAR(genders["Female"], kDraws / 2, 150);
  EXPECT_NEAR(genders["Male"], kDraws / 2, 150);
  // All 14 names must have come up. Otherwise the loop below would pass over a missing one, since
  // it only visits names that were drawn.
  ASSERT_EQ(femaleNames.size(), 14u);
  // Compared with the number of women really drawn, so an uneven gender split does not count
  // against the names. The deviation is near 10 and the margin 45.
  for (const auto& [name, count] : femaleNames)
    EXPECT_NEAR(count, genders["Female"] / 14.0, 45) << name;
}

// Goes through a real first launch, since the form the dialog takes after a reset depends on a
// profile having been made in this process.
TEST_F(HomeScreenTest, ResettingTheProfileErasesItAndStartsAFirstLaunchInTheOrdinaryForm) {
  LoadHome();
  CompleteFirstLaunch("Zed");
  // The last number is the total of games played, which the end of the test looks for.
  PlayerPreferences::SavePlayerScore(3, 1, 0, 7);
  menu().ShowSettingDialog();
  Tap("Dialogs/SettingsDialog/ResetProfile");
  EXPECT_EQ(state(), State::ResetAlert);
  Tap("Dialogs/ResetAlert/Confirm");
  // A first profile was made in this process, so the reset's re-save of the difficulty ends
  // the fresh launch at once and the dialog opens in its ordinary form.
  EXPECT_EQ(state(), State::None);
  EXPECT_TRUE(Shown(kProfileDialog));
  // The reset closes the settings dialog as well, whereas changing the opponent returns to it.
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_FALSE(Game::FreshLaunch);
  EXPECT_TRUE(Shown("Dialogs/ProfileDialog/Back"));
  EXPECT_EQ(engine_->Find(kNameField)->GetComponent<platform::ui::InputField>()->text(), "");
  // Read from the store itself, because the values in memory outlive the erase.
  EXPECT_FALSE(platform::PreferencesStore().HasKey("PlayerName"));
  // The token is written again after the erase; without it the next start would erase a new
  // profile.
  EXPECT_EQ(platform::PreferencesStore().GetInt("LastResetToken", 0), 9);
  EXPECT_EQ(PlayerPreferences::PlayerStats().TotalPlayed, 7);  // kept in memory until saved
}

TEST_F(HomeScreenTest, TheDifficultyDialogDismissedKeepsWhatWasInForce) {
  StoreProfile("Ada", 0, AIdifficulty::Medium);
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Medium);
  Tap("Home/Screen/Difficulty");
  Tap("Dialogs/DifficultyDialog/Hard");
  // The choice is only highlighted so far. The game's own difficulty and the store change on save.
  EXPECT_EQ(MainMenu::highlightedDifficulty(), AIdifficulty::Hard);
  Tap("Dialogs/DifficultyDialog/Close");
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Medium);
  // Stored as a number, 1 for Medium and 2 for Hard. The default of -1 makes a missing key fail
  // the check.
  EXPECT_EQ(platform::PreferencesStore().GetInt("Difficulty", -1), 1);
  Tap("Home/Screen/Difficulty");
  auto colourOf = [&](const char* name) {
    const std::string path = std::string(kDifficultyDialog) + "/" + name;
    return engine_->Find(path)->GetComponent<platform::ui::Graphic>()->color();
  };
  // Hard was highlighted when the dialog closed; opening it again has to start from the difficulty
  // in force.
  EXPECT_EQ(colourOf("Medium"), MainMenu::kButtonChosen);
  EXPECT_EQ(colourOf("Hard"), MainMenu::kButtonNotChosen);
  Tap("Dialogs/DifficultyDialog/Hard");
  Tap("Dialogs/DifficultyDialog/Save");
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Hard);
  EXPECT_EQ(platform::PreferencesStore().GetInt("Difficulty", -1), 2);
  EXPECT_EQ(state(), State::None);
}

// The first launch has to be finished before the settings are opened, and it must leave every
// count at zero.
TEST_F(HomeScreenTest, StatisticsOfAnEmptyStoreAreZeroes) {
  LoadHome();
  CompleteFirstLaunch();
  menu().ShowSettingDialog();
  Tap("Dialogs/SettingsDialog/Statistics");
  EXPECT_EQ(state(), State::PlayerStats);
  for (const char* row : {"EasyWinsRow", "MediumWinsRow", "HardWinsRow", "TotalPlayedRow"}) {
    const std::string path = std::string("Dialogs/StatsDialog/") + row + "/Value";
    EXPECT_EQ(Text(path.c_str()), "0") << row;
  }
}

TEST_F(HomeScreenTest, PlayRightAfterTheStartStopsTheSplashSoItShowsAgainNextTime) {
  StoreProfile();
  PlayerPreferences::ForgetSnapshot();
  LoadHomeUnderTheSplash();
  EXPECT_TRUE(Shown("Splash/Splash"));
  RunFor(0.2);
  // Called directly, because the splash still covers the play button and takes the touch.
  menu().PlayGame();
  EXPECT_TRUE(Shown("Splash/Transition"));
  // With the next step this brackets the change of scene state: not yet at 0.70 seconds after
  // play, but done by 0.80.
  RunFor(0.70);
  EXPECT_EQ(Game::sceneState, Game::SceneState::HomeScene);  // the back key still works here
  RunFor(0.1);
  EXPECT_EQ(Game::sceneState, Game::SceneState::GameScene);
  // The splash was cut off at 0.2 seconds and so does not count as shown, which is what lets it
  // appear again below.
  EXPECT_FALSE(Game::FlashShown);
  RunFor(0.2);
  // The scene itself is looked at last, one second after play; the scene state has changed before
  // that.
  EXPECT_EQ(engine_->ActiveSceneName(), "Game");

  engine_->LoadSceneNow("HomeScene");
  RunFrame();
  EXPECT_TRUE(Shown("Splash/Splash"));
  // Long enough for the splash to run to its end undisturbed, and only then is it marked as shown.
  RunFor(1.1);
  EXPECT_FALSE(Shown("Splash/Splash"));
  EXPECT_TRUE(Game::FlashShown);
  // Once shown it never comes back in this process.
  engine_->LoadSceneNow("HomeScene");
  RunFrame();
  EXPECT_FALSE(Shown("Splash/Splash"));
}

// Everything here has to come from the store, since the snapshot is dropped before the scene
// loads. The stored token matches, so nothing is erased.
TEST_F(HomeScreenTest, ReturningFromAMatchRestoresEverythingWithoutAnErase) {
  StoreProfile("Ada", 2, AIdifficulty::Hard);
  PlayerPreferences::SavePlayerScore(1, 2, 3, 9);
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  EXPECT_FALSE(Game::FreshLaunch);
  EXPECT_FALSE(Shown(kProfileDialog));
  EXPECT_EQ(Text("Home/Screen/Profile/Name"), "Ada");
  EXPECT_EQ(Picture("Home/Screen/Profile/Avatar"), PlayerAvatar(2));
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Hard);
  // Follows from the stored gender "Female" and picture 1; no new opponent is drawn while both are
  // valid.
  EXPECT_EQ(Game::AIAvatar, menu_pictures()->AIFemaleAvatars[1]);
  EXPECT_EQ(PlayerPreferences::PlayerStats().AIName, "Mia");
  EXPECT_EQ(PlayerPreferences::PlayerStats().TotalPlayed, 9);
  EXPECT_EQ(Text("Home/Screen/Version"), "Version 1.1");
}

TEST_F(HomeScreenTest, EveryStartUpOutsideAFirstLaunchTapsOnceForTheDifficultyResave) {
  StoreProfile();
  PlayerPreferences::SaveSoundStatus(true);
  PlayerPreferences::ForgetSnapshot();
  // Drops whatever was logged before, so the count covers the start-up alone.
  audio_->Clear();
  LoadHome();
  // The start-up saves the difficulty by the same path as the dialog's button, and that brings the
  // tap with it. Two would mean a second save.
  EXPECT_EQ(Taps(), 1);
}

TEST_F(HomeScreenTest, AStoredProfileFromAnOlderTokenIsErasedOnce) {
  // The profile is stored without a token, unlike in StoreProfile, which is what makes it count as
  // old.
  PlayerPreferences::SaveLocalPlayerProfile("Old", 1);
  PlayerPreferences::ForgetSnapshot();
  LoadHome();
  EXPECT_TRUE(Game::FreshLaunch);
  EXPECT_TRUE(Shown(kProfileDialog));
  EXPECT_FALSE(platform::PreferencesStore().HasKey("PlayerName"));
  // The current token is in the store after the erase, so a profile made from now on is kept at
  // the next start.
  EXPECT_EQ(platform::PreferencesStore().GetInt("LastResetToken", 0), 9);
}

TEST_F(HomeScreenTest, TheVersionFollowsTheLocalesDecimalSeparator) {
  // Set before the scene loads, so that the label is written with the German comma.
  platform::device::SetLocale("de_DE");
  LoadHome();
  EXPECT_EQ(Text("Home/Screen/Version"), "Version 1,1");
}

TEST_F(HomeScreenTest, DamagedStoredValuesFallBackToValidOnesWithOneLogLine) {
  // Each case spoils one value of a valid profile and names the log line expected for it. The
  // lines all differ, so one case cannot pass on another's message.
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* logged;
  };
  const Case cases[] = {
      {"avatar past the list", [] { platform::PreferencesStore().SetInt("PlayerPic", 99); },
       "The stored avatar 99 is unknown: showing avatar 0"},
      {"unknown gender", [] { platform::PreferencesStore().SetString("AIGender", "Robot"); },
       "The stored opponent (Robot, picture 1) is unknown: choosing a new one"},
      {"opponent picture past the list", [] { platform::PreferencesStore().SetInt("AIPic", 40); },
       "The stored opponent (Female, picture 40) is unknown: choosing a new one"},
      {"difficulty out of range", [] { platform::PreferencesStore().SetInt("Difficulty", 7); },
       "The stored difficulty 7 is unknown: playing Easy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty store for each case, so that the damage done by the one before is gone.
    platform::UseInMemoryPreferences();
    StoreProfile();
    // The order matters: a valid profile first, then the damage written past PlayerPreferences
    // straight to the store, then the snapshot dropped so that the damaged value is the one read.
    c.damage();
    PlayerPreferences::ForgetSnapshot();
    LoadHome();
    EXPECT_TRUE(Log().Contains(c.logged));
    EXPECT_NE(Picture("Home/Screen/Profile/Avatar"), nullptr);
    EXPECT_NE(Game::AIAvatar, nullptr);
    const auto stats = PlayerPreferences::PlayerStats();
    EXPECT_TRUE(stats.AIGender == "Female" || stats.AIGender == "Male");
    // Hard is 2, the highest valid difficulty; the stored 7 must not reach the game.
    EXPECT_LE(static_cast<int>(stats.AIdifficulty), 2);
    // A damaged value is replaced on its own. The profile is kept, and the player is not sent
    // through the first launch again.
    EXPECT_FALSE(Game::FreshLaunch);
  }
}

}  // namespace
