/*
 * Keeps the player's profile, the opponent, the difficulty, the switches and the scores in a
 * key-value store, with a snapshot of them in static fields. The first call to need the data loads
 * the snapshot through EnsureLoaded, and PlayerStats hands out copies of it. Each Save method
 * writes the store first and then the same values into the snapshot, so the two stay in step
 * without reading back. The reset checks compare a stored token with the one in Game, and the
 * presence of the player's name tells a returning player from a fresh launch.
 */
#include "home/player_preferences.h"

#include "core/game.h"
#include "platform/kv_store.h"

namespace Fenzo {
namespace {

// The stored format: these names and encodings must keep reading back what earlier runs wrote.
constexpr std::string_view kPlayerPic = "PlayerPic";
constexpr std::string_view kPlayerName = "PlayerName";
constexpr std::string_view kAIName = "AIName";
constexpr std::string_view kAIPic = "AIPic";
constexpr std::string_view kAIGender = "AIGender";
constexpr std::string_view kDifficulty = "Difficulty";
constexpr std::string_view kSfxState = "SfxState";      // the music switch
constexpr std::string_view kSoundState = "SoundState";  // the effects switch
constexpr std::string_view kLastResetToken = "LastResetToken";
constexpr std::string_view kEasyWins = "EasyWins";
constexpr std::string_view kMediumWins = "MediumWins";
constexpr std::string_view kHardWins = "HardWins";
constexpr std::string_view kTotalPlayed = "TotalPlayed";

// Never cached: tests may swap the process-wide store between uses.
platform::KeyValueStore& Store() {
  return platform::PreferencesStore();
}

// The switches are stored as integers; EnsureLoaded reads any value other than 0 as on.
int32_t EncodeBool(bool value) {
  return value ? 1 : 0;
}

}  // namespace

// Loads once per process, or again after ForgetSnapshot. A change made to the store by other means
// goes unseen in between.
void PlayerPreferences::EnsureLoaded() {
  if (_loaded) return;
  _loaded = true;
  platform::KeyValueStore& store = Store();
  // A store without a profile may follow one that was found damaged and kept aside: what can
  // still be read there comes back before anything is loaded.
  if (!store.HasKey(kPlayerName)) store.RecoverFromKeptCopy();
  // A missing key yields the default given here, so an empty store reads as avatar 0, empty names,
  // both switches off and no wins.
  _playerPictureIndex = store.GetInt(kPlayerPic, 0);
  _localPlayerName = store.GetString(kPlayerName, "");
  _aIName = store.GetString(kAIName, "");
  _aIPictureIndex = store.GetInt(kAIPic, 0);
  _aIGender = store.GetString(kAIGender, "");
  // Kept as stored, even outside the enumeration: the consumers decide what that means.
  _aIdifficulty = static_cast<::Fenzo::AIdifficulty>(store.GetInt(kDifficulty, 0));
  _playSfx = store.GetInt(kSfxState, 0) != 0;
  _playSound = store.GetInt(kSoundState, 0) != 0;
  _lastResetToken = store.GetInt(kLastResetToken, 0);
  _easyWins = store.GetInt(kEasyWins, 0);
  _mediumWins = store.GetInt(kMediumWins, 0);
  _hardWins = store.GetInt(kHardWins, 0);
  _totalPlayed = store.GetInt(kTotalPlayed, 0);
}

// The result is a copy: a caller that holds it across a save keeps the old values and must ask
// again.
PlayerPreferences::LocalData PlayerPreferences::PlayerStats() {
  EnsureLoaded();
  LocalData data;
  data.PlayerPictureIndex = _playerPictureIndex;
  data.AIPictureIndex = _aIPictureIndex;
  data.LocalPlayerName = _localPlayerName;
  data.AIName = _aIName;
  data.AIGender = _aIGender;
  data.AIdifficulty = _aIdifficulty;
  data.PlaySfx = _playSfx;
  data.PlaySound = _playSound;
  data.LastResetToken = _lastResetToken;
  data.EasyWins = _easyWins;
  data.MediumWins = _mediumWins;
  data.HardWins = _hardWins;
  data.TotalPlayed = _totalPlayed;
  return data;
}

// Name and picture go to the store in one call, so they are handed over as a pair. This is also
// the only writer of the name key, which IsFreshLaunch takes as proof of a profile.
void PlayerPreferences::SaveLocalPlayerProfile(std::string_view name, int32_t pic) {
  EnsureLoaded();
  Store().SetAll({{kPlayerName, name}, {kPlayerPic, pic}});
  _localPlayerName = name;
  _playerPictureIndex = pic;
}

void PlayerPreferences::SaveAIProfile(std::string_view name, std::string_view gender,
                                      int32_t AIPic) {
  EnsureLoaded();
  Store().SetAll({{kAIName, name}, {kAIGender, gender}, {kAIPic, AIPic}});
  _aIName = name;
  _aIGender = gender;
  _aIPictureIndex = AIPic;
}

// Takes new totals, not increments: after a fourth easy win the caller passes 4, together with the
// unchanged medium and hard counts.
void PlayerPreferences::SavePlayerScore(int32_t easyWin, int32_t mediumWin, int32_t hardWin,
                                        int32_t totalPlayed) {
  EnsureLoaded();
  Store().SetAll({{kEasyWins, easyWin},
                  {kMediumWins, mediumWin},
                  {kHardWins, hardWin},
                  {kTotalPlayed, totalPlayed}});
  _easyWins = easyWin;
  _mediumWins = mediumWin;
  _hardWins = hardWin;
  _totalPlayed = totalPlayed;
}

void PlayerPreferences::SaveAIDifficultyStatus(::Fenzo::AIdifficulty difficulty) {
  EnsureLoaded();
  Store().SetInt(kDifficulty, static_cast<int32_t>(difficulty));
  _aIdifficulty = difficulty;
}

// Marks this build's reset as done, so CanResetData answers false until Game carries a higher
// token.
void PlayerPreferences::SaveLastResetToken() {
  EnsureLoaded();
  Store().SetInt(kLastResetToken, Game::LOCALDATARESETTOKEN);
  _lastResetToken = Game::LOCALDATARESETTOKEN;
}

void PlayerPreferences::SaveSoundStatus(bool sound) {
  EnsureLoaded();
  Store().SetInt(kSoundState, EncodeBool(sound));
  _playSound = sound;
}

void PlayerPreferences::SaveSFXStatus(bool sfx) {
  EnsureLoaded();
  Store().SetInt(kSfxState, EncodeBool(sfx));
  _playSfx = sfx;
}

// More than a query: without a stored name it also raises Game::FreshLaunch. It never lowers the
// flag, which is left to EndFirstLaunch. Saved difficulty or opponent data alone does not count as
// a profile.
bool PlayerPreferences::IsFreshLaunch() {
  EnsureLoaded();
  if (Store().HasKey(kPlayerName)) return false;
  Game::FreshLaunch = true;
  return true;
}

bool PlayerPreferences::CanResetData() {
  EnsureLoaded();
  if (!Game::RESETLOCALDATA) return false;
  if (IsFreshLaunch()) return false;  // nothing to erase; the fresh-launch flag is now up
  // With 2 stored and 3 in Game, the reset is due; once 3 is saved, 3 < 3 is false and it does not
  // repeat.
  return _lastResetToken < Game::LOCALDATARESETTOKEN;
}

bool PlayerPreferences::CanForceResetData() {
  EnsureLoaded();
  return Game::FORCEERASELOCALDATA;
}

void PlayerPreferences::EraseAll() {
  EnsureLoaded();
  Store().DeleteAll();
}

// The token goes in with the erase, in one store call. Without it, a later run would load token 0,
// and as soon as a new profile existed CanResetData could ask for the same reset again.
void PlayerPreferences::EraseAllAndSaveLastResetToken() {
  EnsureLoaded();
  Store().DeleteAllThenSetAll({{kLastResetToken, Game::LOCALDATARESETTOKEN}});
  _lastResetToken = Game::LOCALDATARESETTOKEN;
}

bool PlayerPreferences::LastSaveReachedStore() {
  EnsureLoaded();
  return Store().LastWriteReachedFile();
}

bool PlayerPreferences::ProgressWillNotBeKept() {
  EnsureLoaded();
  return Store().WillForgetThisRun();
}

// Touches only memory. The next call that needs the data loads it afresh, which is required after
// the process-wide store has been swapped.
void PlayerPreferences::ForgetSnapshot() {
  _loaded = false;
  _playerPictureIndex = 0;
  _localPlayerName.clear();
  _aIName.clear();
  _aIPictureIndex = 0;
  _aIGender.clear();
  _aIdifficulty = ::Fenzo::AIdifficulty::Easy;
  _playSfx = false;
  _playSound = false;
  _lastResetToken = 0;
  _easyWins = 0;
  _mediumWins = 0;
  _hardWins = 0;
  _totalPlayed = 0;
}

}  // namespace Fenzo
