#pragma once
// Game-wide constants and the process-wide flags through which the home screen, the match,
// the input handling and the advertising layer talk to each other. The flags live for the
// whole process and survive scene changes; ResetForTests() puts them back to process start.

#include <cstdint>
#include <memory>
#include <vector>

#include "players/player_types.h"

namespace platform::ui {
class Sprite;
}

namespace Fenzo {

class Game {
 public:
  enum class GameState : int32_t { PreGame = 0, InGame = 1, Pause = 2, PostGame = 3 };
  enum class SceneState : int32_t { HomeScene = 0, GameScene = 1 };

  static constexpr float VERSION = 1.1f;
  static constexpr int32_t DRAWPILECOUNT = 30;
  static constexpr int32_t HANDCOUNT = 3;
  static constexpr float MUSICVOLUME = 0.75f;
  static constexpr bool RESETLOCALDATA = true;
  static constexpr int32_t LOCALDATARESETTOKEN = 9;
  static constexpr bool FORCEERASELOCALDATA = false;
  static constexpr bool DISABLE_LOG = true;
  static constexpr bool ENABLE_EDITORLOG = false;

  static inline bool FreshLaunch = false;
  static inline bool FlashShown = false;
  static inline bool ProfileCreated = false;
  static inline bool PlayerDraggingACard = false;
  static inline bool PlayerCanDragTheCard = false;
  // The one-shot free drop: the next placement check passes whatever the cards.
  static inline bool pause = false;
  static inline bool MusicPlaying = false;
  static inline ::Fenzo::AIdifficulty AIdifficulty = ::Fenzo::AIdifficulty::Easy;
  static inline bool showInterstial = true;
  static inline bool showBanner = true;
  static inline bool adsRemoved = false;
  static inline bool useAdaptiveBanner = false;
  static inline int32_t kitePriority = 0;
  static inline int32_t kiteBannerPriority = 0;
  static inline std::shared_ptr<const platform::ui::Sprite> AIAvatar;
  static inline GameState gameState = GameState::PreGame;
  static inline SceneState sceneState = SceneState::HomeScene;

  static const std::vector<std::shared_ptr<const platform::ui::Sprite>>& SoundSprites() {
    return soundSprites_;
  }
  static void SoundSprites(std::vector<std::shared_ptr<const platform::ui::Sprite>> sprites) {
    soundSprites_ = std::move(sprites);
  }
  static const std::vector<std::shared_ptr<const platform::ui::Sprite>>& SfxSprites() {
    return sfxSprites_;
  }
  static void SfxSprites(std::vector<std::shared_ptr<const platform::ui::Sprite>> sprites) {
    sfxSprites_ = std::move(sprites);
  }

  static bool IsInGame() { return gameState == GameState::InGame; }
  static bool IsGameOver() { return gameState == GameState::PostGame; }
  // The computer opponent's pace in seconds; -1 for a value outside the enumeration.
  static float GetAIDifficultySpeed(::Fenzo::AIdifficulty difficulty);
  // Sets the log switch to `disable` itself: true switches output on. The second argument
  // has no effect.
  static void DisableDebugLog(bool disable, bool enableForEditor);

  // Puts every variable back to its process-start value.
  static void ResetForTests();

 private:
  static constexpr float EASYAISPEED = 1.5f;
  static constexpr float MEDIUMAISPEED = 1.0f;
  static constexpr float HARDAISPEED = 0.5f;

  static inline std::vector<std::shared_ptr<const platform::ui::Sprite>> soundSprites_;
  static inline std::vector<std::shared_ptr<const platform::ui::Sprite>> sfxSprites_;
};

const char* ToString(Game::GameState state);

}  // namespace Fenzo
