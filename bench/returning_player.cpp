/*
 * Sets up how the benchmarks start the game: an environment variable picks the surface, and a
 * returning player is made by saving a profile into the scratch home's preferences file, running
 * the game on it and reading the name back.
 */
#include "bench/returning_player.h"

#include <cstdlib>

#include "home/player_preferences.h"
#include "platform/kv_store.h"

namespace bench {

std::vector<std::string> OnBenchSurface(std::vector<std::string> args) {
  const char* window = std::getenv("FENZO_BENCH_WINDOW");
  // Unset, empty and "0" all mean offscreen; another value, such as "1", leaves the arguments as
  // they came.
  if (!window || !*window || std::string(window) == "0") args.insert(args.begin(), "--offscreen");
  return args;
}

bool MakeReturningPlayer(const ScratchHome& home, std::vector<std::string> firstStartArgs) {
  using Fenzo::PlayerPreferences;
  platform::UsePreferencesFileForTests(home.PreferencesFile());
  PlayerPreferences::ForgetSnapshot();
  PlayerPreferences::SaveLocalPlayerProfile("Ada", 3);
  PlayerPreferences::SaveAIProfile("Emma", "Female", 1);
  PlayerPreferences::SaveLastResetToken();
  const bool stored = PlayerPreferences::LastSaveReachedStore();
  // The store is closed before the game opens the same file.
  platform::UseInMemoryPreferences();
  PlayerPreferences::ForgetSnapshot();
  // A failed save returns before the game is started.
  if (!stored || !RunQuietly(FENZO_BINARY, std::move(firstStartArgs), home).ok) return false;
  platform::UsePreferencesFileForTests(home.PreferencesFile());
  const bool kept = platform::PreferencesStore().GetString("PlayerName", "") == "Ada";
  platform::UseInMemoryPreferences();
  return kept;
}

}  // namespace bench
