#include "table/sound_manager.h"

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "players/player.h"
#include "table/table_pace.h"

namespace Fenzo {
namespace {

constexpr size_t kOn = 0;
constexpr size_t kOff = 1;

// A missing icon or picture name leaves the icon as it is.
void ShowIcon(platform::ui::Image* icon, const std::vector<std::string>& sprites, size_t which) {
  if (icon && which < sprites.size()) icon->SetSprite(sprites[which]);
}

}  // namespace

void SoundManager::DeclareFields(platform::Fields<SoundManager>& f) {
  f.Add("_bgMusic", &SoundManager::_bgMusic)
      .Add("_buttonTapEffect", &SoundManager::_buttonTapEffect)
      .Add("_rightcardDrop", &SoundManager::_rightcardDrop)
      .Add("_wrongCardDrop", &SoundManager::_wrongCardDrop)
      .Add("_cardSlide", &SoundManager::_cardSlide)
      .Add("_cardSlideLong", &SoundManager::_cardSlideLong)
      .Add("_gameWonSound", &SoundManager::_gameWonSound)
      .Add("_gameFailSound", &SoundManager::_gameFailSound)
      .Add("_soundSprites", &SoundManager::_soundSprites)
      .Add("_sfxSprites", &SoundManager::_sfxSprites);
}

void SoundManager::Awake() {
  if (!instance) {
    instance =
        platform::Ref<SoundManager>(std::static_pointer_cast<SoundManager>(shared_from_this()));
    gameObject().DontDestroyOnLoad();
    // The effects are small: read now, a tap or a card never waits for a file. The music is
    // large and read when it first starts, as a player who keeps it off never needs it.
    for (const std::string* clip :
         {&_buttonTapEffect, &_rightcardDrop, &_wrongCardDrop, &_cardSlide, &_cardSlideLong,
          &_gameWonSound, &_gameFailSound}) {
      platform::audio::Preload(*clip);
    }
  } else {
    // A scene loaded later brings its own copy; the first one stays in charge.
    platform::Engine::Current().Destroy(gameObject());
  }
  _bgMusic.SetVolume(Game::MUSICVOLUME);
  _bgMusic.SetLoop(true);
}

void SoundManager::PlayEffect(const std::string& clip, float volume) {
  if (!PlayerPreferences::PlayerStats().PlaySound) return;
  platform::audio::PlayOneShot(clip, volume);
}

void SoundManager::PlayButtonTapSound() {
  PlayEffect(_buttonTapEffect, table_pace::kButtonTapVolume);
}

void SoundManager::PlayRightCardDropSound() {
  PlayEffect(_rightcardDrop, table_pace::kRightDropVolume);
}

void SoundManager::PlayWrongCardDropSound() {
  PlayEffect(_wrongCardDrop, table_pace::kWrongDropVolume);
}

void SoundManager::PlayCardSlidingSound(bool /*onThreeCard*/) {
  PlayEffect(_cardSlideLong, table_pace::kCardSlideVolume);
}

void SoundManager::PlayCardSlidingSound() {
  PlayEffect(_cardSlide, table_pace::kCardSlideVolume);
}

void SoundManager::PlayGameOverSound(const Player& winner) {
  if (winner.isAI()) {
    PlayEffect(_gameFailSound, table_pace::kGameLostVolume);
  } else {
    PlayEffect(_gameWonSound, table_pace::kGameWonVolume);
  }
}

void SoundManager::SetSfxOn(platform::ui::Image* icon) {
  ShowIcon(icon, _sfxSprites, kOn);
  // Never restarts a track that plays already.
  if (!Game::MusicPlaying) {
    _bgMusic.Play();
    Game::MusicPlaying = true;
  }
}

void SoundManager::SetSfxOff(platform::ui::Image* icon) {
  ShowIcon(icon, _sfxSprites, kOff);
  _bgMusic.Stop();
  Game::MusicPlaying = false;
}

// The stored value is flipped last, so the steps before it still see the old one.
void SoundManager::ToggleSfx(platform::ui::Image* icon) {
  PlayButtonTapSound();
  if (PlayerPreferences::PlayerStats().PlaySfx) {
    SetSfxOff(icon);
  } else {
    SetSfxOn(icon);
  }
  PlayerPreferences::SaveSFXStatus(!PlayerPreferences::PlayerStats().PlaySfx);
}

// The tap still follows the old value: switching effects off is acknowledged, switching them
// on is silent.
void SoundManager::ToggleSound(platform::ui::Image* icon) {
  const bool soundWasOn = PlayerPreferences::PlayerStats().PlaySound;
  ShowIcon(icon, _soundSprites, soundWasOn ? kOff : kOn);
  PlayButtonTapSound();
  PlayerPreferences::SaveSoundStatus(!PlayerPreferences::PlayerStats().PlaySound);
}

void SoundManager::UpdateAudioSettings(platform::ui::Image* soundIcon,
                                       platform::ui::Image* sfxIcon) {
  if (Game::FreshLaunch) {
    // Both switches start on; the music waits until the first profile is complete.
    PlayerPreferences::SaveSoundStatus(true);
    ShowIcon(soundIcon, _soundSprites, kOn);
    PlayerPreferences::SaveSFXStatus(true);
    return;
  }
  const PlayerPreferences::LocalData stats = PlayerPreferences::PlayerStats();
  if (stats.PlaySfx) {
    SetSfxOn(sfxIcon);
  } else {
    SetSfxOff(sfxIcon);
  }
  ShowIcon(soundIcon, _soundSprites, PlayerPreferences::PlayerStats().PlaySound ? kOn : kOff);
}

}  // namespace Fenzo
