// Prints the stored preferences as a new process of the game sees them, one "Field=value" line
// per snapshot field, then whether the launch counts as fresh.
// Usage: fenzo_preferences_dump <store file>

#include <cstdio>

#include "home/player_preferences.h"
#include "platform/kv_store.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  platform::log::SetEcho(false);
  platform::UsePreferencesFileForTests(argv[1]);
  const Fenzo::PlayerPreferences::LocalData data = Fenzo::PlayerPreferences::PlayerStats();
  std::printf("PlayerPictureIndex=%d\n", data.PlayerPictureIndex);
  std::printf("AIPictureIndex=%d\n", data.AIPictureIndex);
  std::printf("LocalPlayerName=%s\n", data.LocalPlayerName.c_str());
  std::printf("AIName=%s\n", data.AIName.c_str());
  std::printf("AIGender=%s\n", data.AIGender.c_str());
  std::printf("AIdifficulty=%d\n", static_cast<int>(data.AIdifficulty));
  std::printf("PlaySfx=%d\n", data.PlaySfx ? 1 : 0);
  std::printf("PlaySound=%d\n", data.PlaySound ? 1 : 0);
  std::printf("LastResetToken=%d\n", data.LastResetToken);
  std::printf("EasyWins=%d\n", data.EasyWins);
  std::printf("MediumWins=%d\n", data.MediumWins);
  std::printf("HardWins=%d\n", data.HardWins);
  std::printf("TotalPlayed=%d\n", data.TotalPlayed);
  std::printf("IsFreshLaunch=%d\n", Fenzo::PlayerPreferences::IsFreshLaunch() ? 1 : 0);
  return 0;
}
