// The headless home-screen walk: a first launch typed in several scripts leaves the profile,
// the avatar and the difficulty stored as the player chose them, and a whole run from the home
// screen is the same twice for one seed (the opponents come from the shared random numbers).

#include "app/home_tour.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_session.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/audio/audio.h"
#include "platform/random.h"
#include "support/child_process.h"
#include "support/fresh_game_state.h"

namespace Fenzo {
namespace {

struct FirstLaunchCase {
  uint64_t pick;
  const char* savedName;
  int avatar;
  AIdifficulty difficulty;
};

class HomeTourFirstLaunch : public ::testing::TestWithParam<FirstLaunchCase> {
 protected:
  HomeTourFirstLaunch() { platform::random::SetRunSeed(GetParam().pick); }

  platform::audio::ScopedBackend silent_{platform::audio::MakeSilentBackend()};
  test_support::FreshGameState fresh_;
};

TEST_P(HomeTourFirstLaunch, StoresTheNameWithItsFirstLetterUpperCasedTheAvatarAndTheDifficulty) {
  const FirstLaunchCase& c = GetParam();
  GameSession session(SessionOptions{});
  ASSERT_TRUE(session.Load("HomeScene"));
  HomeTour tour(
      session.engine(), [&] { session.engine().RunFrame(); }, [&] { return session.Now(); },
      c.pick);
  const bool walked = tour.FirstLaunch();
  for (const auto& problem : tour.problems()) ADD_FAILURE() << problem;
  ASSERT_TRUE(walked);
  const auto stored = PlayerPreferences::PlayerStats();
  EXPECT_EQ(stored.LocalPlayerName, c.savedName);
  EXPECT_EQ(stored.PlayerPictureIndex, c.avatar);
  EXPECT_EQ(stored.AIdifficulty, c.difficulty);
  EXPECT_FALSE(Game::FreshLaunch);
  EXPECT_FALSE(stored.AIName.empty());
}

// Typed "zoë", "иван" and "ناديا" (which has no letter case); avatars 5 and 6 lie out of the
// list's view and are dragged into it first.
INSTANTIATE_TEST_SUITE_P(Names, HomeTourFirstLaunch,
                         ::testing::Values(FirstLaunchCase{0, "Zoë", 5, AIdifficulty::Medium},
                                           FirstLaunchCase{2, "Иван", 5, AIdifficulty::Hard},
                                           FirstLaunchCase{4, "ناديا", 6, AIdifficulty::Easy}));

TEST(HomeTourRun, TheSameSeedGivesTheSameRun) {
  const std::vector<std::string> command = {FENZO_GAME_BINARY, "--headless", "--autoplay",
                                            "--from-home",     "--matches",  "2",
                                            "--seed",          "11"};
  const auto first = test_support::RunChild(command);
  const auto second = test_support::RunChild(command);
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("home: opponents: "), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("2 matches: "), std::string::npos) << first.output;
  EXPECT_EQ(first.output, second.output);
}

}  // namespace
}  // namespace Fenzo
