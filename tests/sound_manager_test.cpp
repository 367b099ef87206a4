/*
 * Runs a real SoundManager inside an engine whose sound goes to a recorder, and compares the text
 * lines recorded with the ones expected. The fixture loads a small scene, sets aside what loading
 * recorded and clears the recorder, so a test sees just the calls it causes. Tests then store the
 * switches, call the manager, and check the recorded lines, the icons' pictures and the stored
 * preferences. The manager instance, the Game flags and the preferences are static state that
 * outlives an engine, which is why they are reset around each test.
 */
#include "table/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/game_components.h"
#include "home/player_preferences.h"
#include "platform/audio/recording_backend.h"
#include "platform/engine.h"
#include "platform/kv_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_components.h"
#include "players/player.h"

namespace {

using Fenzo::Game;
using Fenzo::PlayerPreferences;
using Fenzo::SoundManager;
using platform::ui::Image;
using Lines = std::vector<std::string>;

// A scene with the sound manager and the two switch icons, as the home and match scenes
// carry them.
constexpr const char* kScene = R"({"objects": [
  {"name": "Audio", "components": [{"type": "SoundManager", "fields": {
    "_bgMusic": "audio/music.wav",
    "_buttonTapEffect": "audio/button_tap.wav",
    "_rightcardDrop": "audio/right_card_drop.wav",
    "_wrongCardDrop": "audio/wrong_card_drop.wav",
    "_cardSlide": "audio/card_slide.wav",
    "_cardSlideLong": "audio/card_slide_long.wav",
    "_gameWonSound": "audio/game_won.wav",
    "_gameFailSound": "audio/game_fail.wav",
    "_soundSprites": ["ui/sound_on.svg", "ui/sound_off.svg"],
    "_sfxSprites": ["ui/music_on.svg", "ui/music_off.svg"]}}]},
  {"name": "SoundIcon", "components": [{"type": "Image"}]},
  {"name": "SfxIcon", "components": [{"type": "Image"}]}
]})";

// A recorded one-shot reads as the clip and then its volume; it has no source number, unlike the
// music lines.
constexpr const char* kTap = "one-shot audio/button_tap.wav 0.5";
// The first manager's music source is the recorder's source 1.
constexpr const char* kMusicStarts = "play 1 audio/music.wav 0.75 loop";
// The recorder writes this even when source 1 is already stopped, so the line proves a call to
// stop, not that music was playing.
constexpr const char* kMusicStops = "stop 1";

class SoundManagerTest : public ::testing::Test {
 protected:
  // The statics are cleared before the engine loads anything, so no earlier test's manager or
  // switches are seen. Both component sets must be registered before LoadScene, because the scene
  // text names its components by type.
  SoundManagerTest() {
    Game::ResetForTests();
    PlayerPreferences::ForgetSnapshot();
    platform::UseInMemoryPreferences();
    Fenzo::RegisterGameComponents(engine_->Registry());
    platform::ui::RegisterUiComponents(engine_->Registry());
    LoadScene("HomeScene");
    creation_ = audio_->Lines();
    audio_->Clear();
  }
  // The engine goes first, while the recorder is still installed, since members are destroyed only
  // after this body. The statics are reset after it, so nothing the scene does while being torn
  // down can leak into the next test.
  ~SoundManagerTest() override {
    engine_.reset();
    PlayerPreferences::ForgetSnapshot();
    Game::ResetForTests();
  }

  // Whatever the name, the text loaded is kScene, so each further load brings another SoundManager
  // and a new pair of icons.
  void LoadScene(const std::string& name) {
    engine_->LoadSceneFromText(name, kScene);
    engine_->RunFrame();
  }

  // Dereferences without a check: a manager must be registered, which the constructor's scene load
  // brings about.
  static SoundManager& manager() { return *SoundManager::Instance(); }
  // Looked up by name at each call instead of being kept, so a test that loads another scene gets
  // an icon of the scene now loaded.
  Image* SoundIcon() const { return engine_->Find("SoundIcon")->GetComponent<Image>(); }
  Image* SfxIcon() const { return engine_->Find("SfxIcon")->GetComponent<Image>(); }
  // An icon with no sprite gives "(none)", which lets a test tell an icon never set from one
  // showing a switch.
  static std::string Picture(const Image* icon) {
    return icon->sprite() ? icon->sprite()->name() : "(none)";
  }
  // SoundStatus is the effects switch and SFXStatus the music switch, despite its name. This
  // writes the preferences alone: no icon changes and nothing is recorded until the manager is
  // called.
  static void StoreSwitches(bool effects, bool music) {
    PlayerPreferences::SaveSoundStatus(effects);
    PlayerPreferences::SaveSFXStatus(music);
  }
  Lines Heard() const { return audio_->Lines(); }

  // Declaration order matters here: the recorder exists before installed_ takes it, and both exist
  // before the engine is made.
  std::shared_ptr<platform::audio::RecordingBackend> audio_ =
      std::make_shared<platform::audio::RecordingBackend>();
  platform::audio::ScopedBackend installed_{audio_};
  std::unique_ptr<platform::Engine> engine_ = std::make_unique<platform::Engine>();
  Lines creation_;
};

TEST_F(SoundManagerTest, FirstManagerRegistersSurvivesLoadsAndPreparesTheMusic) {
  ASSERT_NE(SoundManager::Instance(), nullptr);
  EXPECT_TRUE(manager().gameObject().persistent());
  EXPECT_EQ(manager().BgMusic().clip(), "audio/music.wav");
  EXPECT_FLOAT_EQ(manager().BgMusic().volume(), 0.75f);
  EXPECT_TRUE(manager().BgMusic().loop());
  // Prepared, not started.
  EXPECT_EQ(creation_, Lines{"volume 1 0.75"});
  EXPECT_FALSE(manager().BgMusic().isPlaying());
  EXPECT_FALSE(Game::MusicPlaying);
}

// One call on the manager and the single line it must record.
struct EffectCase {
  const char* name;
  std::function<void(SoundManager&)> play;
  const char* heard;
};

// At namespace scope, so the captureless lambdas in kEffects can name them.
const Fenzo::Player kLocalPlayer(0, "You", Fenzo::PlayerType::LocalPlayer, false);
const Fenzo::Player kComputer(1, "Computer", Fenzo::PlayerType::Opponent, true);

// For the card slide it is passing an argument at all that picks the long clip; its value makes no
// difference.
const EffectCase kEffects[] = {
    {"ButtonTap", [](SoundManager& m) { m.PlayButtonTapSound(); }, kTap},
    {"RightDrop", [](SoundManager& m) { m.PlayRightCardDropSound(); },
     "one-shot audio/right_card_drop.wav 0.7"},
    {"WrongDrop", [](SoundManager& m) { m.PlayWrongCardDropSound(); },
     "one-shot audio/wrong_card_drop.wav 0.7"},
    {"SingleCardSlide", [](SoundManager& m) { m.PlayCardSlidingSound(); },
     "one-shot audio/card_slide.wav 0.5"},
    // The deal passes false and still gets the long slide.
    {"DealSlidePassingFalse", [](SoundManager& m) { m.PlayCardSlidingSound(false); },
     "one-shot audio/card_slide_long.wav 0.5"},
    {"DealSlidePassingTrue", [](SoundManager& m) { m.PlayCardSlidingSound(true); },
     "one-shot audio/card_slide_long.wav 0.5"},
    {"LocalPlayerWins", [](SoundManager& m) { m.PlayGameOverSound(kLocalPlayer); },
     "one-shot audio/game_won.wav 0.7"},
    {"ComputerWins", [](SoundManager& m) { m.PlayGameOverSound(kComputer); },
     "one-shot audio/game_fail.wav 0.5"},
};

TEST_F(SoundManagerTest, EachEffectPlaysItsClipOnceAtItsVolume) {
  StoreSwitches(true, false);
  for (const EffectCase& effect : kEffects) {
    audio_->Clear();
    effect.play(manager());
    EXPECT_EQ(Heard(), Lines{effect.heard}) << effect.name;
  }
}

// The recorder is not cleared between effects, so one empty result covers the whole table.
TEST_F(SoundManagerTest, EffectsSwitchOffSilencesEveryEffectAndEveryTap) {
  StoreSwitches(false, false);
  for (const EffectCase& effect : kEffects) effect.play(manager());
  EXPECT_EQ(Heard(), Lines{}) << "effects";

  // The music switch still works, without its tap.
  manager().ToggleSfx(SfxIcon());
  EXPECT_EQ(Heard(), Lines{kMusicStarts});
}

struct ToggleSoundCase {
  const char* name;
  bool effectsBefore;
  Lines heard;
  const char* icon;
};

// The tap follows the switch as it stood before the toggle: going from on to off is still heard,
// going from off to on is not.
TEST_F(SoundManagerTest, SwitchingEffectsOffIsTappedAndSwitchingThemOnIsSilent) {
  const ToggleSoundCase cases[] = {
      {"Off", true, {kTap}, "ui/sound_off.svg"},
      {"On", false, {}, "ui/sound_on.svg"},
  };
  for (const ToggleSoundCase& c : cases) {
    StoreSwitches(c.effectsBefore, false);
    audio_->Clear();
    manager().ToggleSound(SoundIcon());
    EXPECT_EQ(Heard(), c.heard) << c.name;
    EXPECT_EQ(Picture(SoundIcon()), c.icon) << c.name;
    EXPECT_EQ(PlayerPreferences::PlayerStats().PlaySound, !c.effectsBefore) << c.name;
    EXPECT_FALSE(PlayerPreferences::PlayerStats().PlaySfx) << c.name;
  }
}

TEST_F(SoundManagerTest, TogglingMusicTapsFirstThenStartsOrStopsIt) {
  StoreSwitches(true, false);

  manager().ToggleSfx(SfxIcon());
  EXPECT_EQ(Heard(), (Lines{kTap, kMusicStarts}));
  EXPECT_EQ(Picture(SfxIcon()), "ui/music_on.svg");
  EXPECT_TRUE(PlayerPreferences::PlayerStats().PlaySfx);
  EXPECT_TRUE(Game::MusicPlaying);
  EXPECT_TRUE(manager().BgMusic().isPlaying());

  audio_->Clear();
  manager().ToggleSfx(SfxIcon());
  EXPECT_EQ(Heard(), (Lines{kTap, kMusicStops}));
  EXPECT_EQ(Picture(SfxIcon()), "ui/music_off.svg");
  EXPECT_FALSE(PlayerPreferences::PlayerStats().PlaySfx);
  EXPECT_FALSE(Game::MusicPlaying);
  EXPECT_FALSE(manager().BgMusic().isPlaying());
  EXPECT_TRUE(PlayerPreferences::PlayerStats().PlaySound);
}

// The music switch is stored as on although nothing plays and its icon is left without a picture;
// SetSfxOn later does both.
TEST_F(SoundManagerTest, FreshInstallStoresBothOnAndWaitsForTheFirstProfileToStartMusic) {
  Game::FreshLaunch = true;
  manager().UpdateAudioSettings(SoundIcon(), SfxIcon());
  EXPECT_TRUE(PlayerPreferences::PlayerStats().PlaySound);
  EXPECT_TRUE(PlayerPreferences::PlayerStats().PlaySfx);
  EXPECT_EQ(Picture(SoundIcon()), "ui/sound_on.svg");
  EXPECT_EQ(Picture(SfxIcon()), "(none)");
  EXPECT_EQ(Heard(), Lines{});
  EXPECT_FALSE(Game::MusicPlaying);

  // The home screen, once the first profile and its difficulty are chosen.
  manager().SetSfxOn(SfxIcon());
  EXPECT_EQ(Heard(), Lines{kMusicStarts});
  EXPECT_EQ(Picture(SfxIcon()), "ui/music_on.svg");
}

struct StoredSwitchesCase {
  const char* name;
  bool effects;
  bool music;
  const char* soundIcon;
  const char* sfxIcon;
  const char* heard;
};

TEST_F(SoundManagerTest, SceneStartShowsTheStoredSwitchesAndStartsOrStopsTheMusic) {
  const StoredSwitchesCase cases[] = {
      {"BothOn", true, true, "ui/sound_on.svg", "ui/music_on.svg", kMusicStarts},
      {"EffectsOnly", true, false, "ui/sound_on.svg", "ui/music_off.svg", kMusicStops},
      {"MusicOnly", false, true, "ui/sound_off.svg", "ui/music_on.svg", kMusicStarts},
      {"BothOff", false, false, "ui/sound_off.svg", "ui/music_off.svg", kMusicStops},
  };
  for (const StoredSwitchesCase& c : cases) {
    // Puts every row in the same stopped state whatever the row before left playing. Stop is
    // itself recorded, so the recorder must be cleared after it.
    manager().BgMusic().Stop();
    Game::MusicPlaying = false;
    StoreSwitches(c.effects, c.music);
    audio_->Clear();
    manager().UpdateAudioSettings(SoundIcon(), SfxIcon());
    EXPECT_EQ(Picture(SoundIcon()), c.soundIcon) << c.name;
    EXPECT_EQ(Picture(SfxIcon()), c.sfxIcon) << c.name;
    EXPECT_EQ(Heard(), Lines{c.heard}) << c.name;
    EXPECT_EQ(Game::MusicPlaying, c.music) << c.name;
  }
}

// The second SetSfxOn records nothing because the track is already playing.
TEST_F(SoundManagerTest, MusicStartsOnceAndRestartsFromTheBeginningAfterAStop) {
  manager().SetSfxOn(SfxIcon());
  manager().SetSfxOn(SfxIcon());
  EXPECT_EQ(Heard(), Lines{kMusicStarts});

  // Stopped, not paused: the next start plays the track from its beginning.
  manager().SetSfxOff(SfxIcon());
  manager().SetSfxOn(SfxIcon());
  EXPECT_EQ(Heard(), (Lines{kMusicStarts, kMusicStops, kMusicStarts}));
  EXPECT_TRUE(manager().BgMusic().isPlaying());
}

// 0.375 is half of the 0.75 music volume. Both changes reach the running source as volume lines,
// with no second play.
TEST_F(SoundManagerTest, MatchTonesTheMusicDownAndUpThroughTheSource) {
  manager().SetSfxOn(SfxIcon());
  manager().BgMusic().SetVolume(0.375f);
  manager().BgMusic().SetVolume(Game::MUSICVOLUME);
  EXPECT_EQ(Heard(), (Lines{kMusicStarts, "volume 1 0.375", "volume 1 0.75"}));
  EXPECT_TRUE(manager().BgMusic().isPlaying());
}

TEST_F(SoundManagerTest, CopyInALaterSceneRemovesItselfAndTheMusicGoesOn) {
  StoreSwitches(true, true);
  manager().UpdateAudioSettings(SoundIcon(), SfxIcon());
  SoundManager* first = SoundManager::Instance();
  audio_->Clear();

  LoadScene("Game");
  LoadScene("HomeScene");

  EXPECT_EQ(SoundManager::Instance(), first);
  size_t managers = 0;
  // The persistent manager is also among the root objects, so a total of one means neither later
  // copy remained.
  for (platform::SceneObject* root : engine_->RootObjects()) {
    managers += root->GetComponents<SoundManager>().size();
  }
  EXPECT_EQ(managers, 1u);
  // Each copy prepared its own source and dropped it; the first source was never touched.
  EXPECT_EQ(Heard(), (Lines{"volume 2 0.75", "release 2", "volume 3 0.75", "release 3"}));
  EXPECT_TRUE(manager().BgMusic().isPlaying());

  // The new scene's icons show the switches; the running track is not restarted.
  audio_->Clear();
  manager().UpdateAudioSettings(SoundIcon(), SfxIcon());
  EXPECT_EQ(Picture(SoundIcon()), "ui/sound_on.svg");
  EXPECT_EQ(Picture(SfxIcon()), "ui/music_on.svg");
  EXPECT_EQ(Heard(), Lines{});
}

TEST_F(SoundManagerTest, SceneWhoseMusicIsNoClipNameIsRefused) {
  std::string scene = kScene;
  // The quotes are replaced along with the name, leaving "_bgMusic": 7, which is still valid JSON
  // but a number where a clip name belongs. The load itself must throw, before any frame runs.
  scene.replace(scene.find("\"audio/music.wav\""), std::string("\"audio/music.wav\"").size(), "7");
  EXPECT_THROW(engine_->LoadSceneFromText("Broken", scene), platform::SceneError);
}

}  // namespace
