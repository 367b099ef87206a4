// Saves the preference groups in a loop until it is killed: round n erases everything together
// with the reset token, then saves the profile, the opponent and the four counters, each group
// made of values that name n (see PreferenceRound). Prints "ready\n" once the store is open and
// "<n>\n" after each round has returned.
// Usage: fenzo_preferences_writer <store file> <first round>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "home/player_preferences.h"
#include "platform/kv_store.h"
#include "platform/log.h"

namespace {

bool Print(const std::string& line) {
  ssize_t written;
  do {
    written = write(STDOUT_FILENO, line.data(), line.size());  // one write: never half a line
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  platform::log::SetEcho(false);
  platform::UsePreferencesFileForTests(argv[1]);
  using Fenzo::PlayerPreferences;
  PlayerPreferences::PlayerStats();  // opens the store
  if (platform::PreferencesStore().IsInMemory()) return 2;
  if (!Print("ready\n")) return 3;
  const int32_t first = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
  // Bounded, so that a writer whose test went away does not run forever.
  for (int32_t n = first; n < first + 10000; ++n) {
    PlayerPreferences::EraseAllAndSaveLastResetToken();
    PlayerPreferences::SaveLocalPlayerProfile("player " + std::to_string(n), n);
    PlayerPreferences::SaveAIProfile("opponent " + std::to_string(n), n % 2 ? "Male" : "Female", n);
    PlayerPreferences::SavePlayerScore(n, n + 1, n + 2, n + 3);
    if (!PlayerPreferences::LastSaveReachedStore()) return 4;
    if (!Print(std::to_string(n) + "\n")) return 3;
  }
  return 0;
}
