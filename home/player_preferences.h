#pragma once
// What the game remembers between runs: the local player's profile, the computer opponent's
// profile, the difficulty, the music and effects switches, the local-data reset token and the
// win counters. The values live in the platform's preference store and are mirrored in a
// process-wide snapshot, read from the store once on first use. Readers get copies of the
// snapshot; each save writes the store first and the snapshot second, and the keys of one save
// land in the store together or not at all.

#include <cstdint>
#include <string>
#include <string_view>

#include "players/player_types.h"

namespace Fenzo {

class PlayerPreferences {
 public:
  // A copy of the snapshot; changing it changes nothing stored.
  struct LocalData {
    int32_t PlayerPictureIndex = 0;
    int32_t AIPictureIndex = 0;
    std::string LocalPlayerName;
    std::string AIName;
    std::string AIGender;
    ::Fenzo::AIdifficulty AIdifficulty = ::Fenzo::AIdifficulty::Easy;
    bool PlaySfx = false;    // the music switch
    bool PlaySound = false;  // the effects switch
    int32_t LastResetToken = 0;
    int32_t EasyWins = 0;
    int32_t MediumWins = 0;
    int32_t HardWins = 0;
    int32_t TotalPlayed = 0;
  };

  PlayerPreferences() = delete;

  // Served from memory only: cheap enough to call before every sound.
  static LocalData PlayerStats();

  static void SaveLocalPlayerProfile(std::string_view name, int32_t pic);
  static void SaveAIProfile(std::string_view name, std::string_view gender, int32_t AIPic);
  // Absolute counts, not increments.
  static void SavePlayerScore(int32_t easyWin, int32_t mediumWin, int32_t hardWin,
                              int32_t totalPlayed);
  static void SaveAIDifficultyStatus(::Fenzo::AIdifficulty difficulty);
  // Records that the local data now carries the current reset token.
  static void SaveLastResetToken();
  static void SaveSoundStatus(bool sound);
  static void SaveSFXStatus(bool sfx);

  // True when no profile is stored (no "PlayerName" key, whatever its value); then it also
  // raises Game::FreshLaunch. It never lowers the flag.
  static bool IsFreshLaunch();
  // True when a stored profile predates the current reset token and must be erased.
  static bool CanResetData();
  static bool CanForceResetData();
  // Deletes every stored key. The snapshot keeps its values until each group is saved again.
  static void EraseAll();
  // EraseAll() then SaveLastResetToken() as one write: a kill between them cannot leave an
  // erased store without its token.
  static void EraseAllAndSaveLastResetToken();

  // Whether the last save (or erase) reached the stored file. Saves never fail towards their
  // callers: when the file cannot take them they are kept in memory for the rest of the run.
  static bool LastSaveReachedStore();
  // True when nothing saved in this run will be there next time (the stored file could not be
  // opened or written): the game says so once, without stopping play.
  static bool ProgressWillNotBeKept();

  // Forgets the snapshot, as a new process would: the next use reads the store again.
  static void ForgetSnapshot();

 private:
  static void EnsureLoaded();

  static inline bool _loaded = false;
  static inline int32_t _playerPictureIndex = 0;
  static inline std::string _localPlayerName;
  static inline std::string _aIName;
  static inline int32_t _aIPictureIndex = 0;
  static inline std::string _aIGender;
  static inline ::Fenzo::AIdifficulty _aIdifficulty = ::Fenzo::AIdifficulty::Easy;
  static inline bool _playSfx = false;
  static inline bool _playSound = false;
  static inline int32_t _lastResetToken = 0;
  static inline int32_t _easyWins = 0;
  static inline int32_t _mediumWins = 0;
  static inline int32_t _hardWins = 0;
  static inline int32_t _totalPlayed = 0;
};

}  // namespace Fenzo
