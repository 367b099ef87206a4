#pragma once
// The one owner of the game's audio for the whole run: the looping music and the seven
// effects, the effects switch (stored "SoundState") and the music switch (stored "SfxState")
// with an on/off icon each. The first manager registers itself in `instance` and survives
// scene loads; copies that arrive with later scenes remove themselves.
//
// Scene fields: the clips and the music as asset names ("_buttonTapEffect":
// "audio/button_tap.wav", "_bgMusic": "audio/music.wav"), and the icons as two picture names
// each, on first: "_soundSprites": ["ui/sound_on.svg", "ui/sound_off.svg"].

#include <string>
#include <vector>

#include "platform/audio/music_source.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/image.h"

namespace Fenzo {

class Player;

class SoundManager : public platform::Component {
 public:
  // The live manager, or nullptr.
  static SoundManager* Instance() { return instance.get(); }
  static inline platform::Ref<SoundManager> instance;

  static void DeclareFields(platform::Fields<SoundManager>& f);

  // The match lowers and restores the music through it.
  platform::audio::MusicSource& BgMusic() { return _bgMusic; }

  // Effects; silent while the effects switch is off.
  void PlayButtonTapSound();
  void PlayRightCardDropSound();
  void PlayWrongCardDropSound();
  // The three-card deal: always the long slide, whatever its caller passes.
  void PlayCardSlidingSound(bool onThreeCard);
  void PlayCardSlidingSound();
  void PlayGameOverSound(const Player& winner);

  // The switches. Each icon is the image whose picture shows the switch; none is allowed.
  void ToggleSound(platform::ui::Image* icon);
  void ToggleSfx(platform::ui::Image* icon);
  void SetSfxOn(platform::ui::Image* icon);
  void SetSfxOff(platform::ui::Image* icon);
  // Shows the stored switches on a newly started scene's icons and starts or stops the music.
  void UpdateAudioSettings(platform::ui::Image* soundIcon, platform::ui::Image* sfxIcon);

 protected:
  void Awake() override;

 private:
  void PlayEffect(const std::string& clip, float volume);

  platform::audio::MusicSource _bgMusic;
  std::string _buttonTapEffect;
  std::string _rightcardDrop;
  std::string _wrongCardDrop;
  std::string _cardSlide;
  std::string _cardSlideLong;
  std::string _gameWonSound;
  std::string _gameFailSound;
  std::vector<std::string> _soundSprites;  // effects switch: on, off
  std::vector<std::string> _sfxSprites;    // music switch: on, off
};

}  // namespace Fenzo
