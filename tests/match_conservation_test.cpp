// Whole matches raced by the built-in player (pointer events only) against the computer, with
// pauses: after every frame every dealt card is in exactly one place and the views agree.

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/random.h"
#include "support/match_fixture.h"
#include "table/card_audit.h"

namespace {

using Fenzo::AIdifficulty;
using Fenzo::Game;

// One race: the name becomes the test's suffix, and the seed is set before the match is loaded.
struct RaceCase {
  const char* name;
  AIdifficulty difficulty;
  uint64_t seed;
};

class ConservationTest : public test_support::MatchFixture,
                         public ::testing::WithParamInterface<RaceCase> {};

TEST_P(ConservationTest, EveryCardIsInOnePlaceAndShownThereAfterEveryFrame) {
  platform::random::SetRunSeed(GetParam().seed);
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  Game::AIdifficulty = GetParam().difficulty;
  Game::sceneState = Game::SceneState::GameScene;
  LoadMatch();
  Fenzo::AutoplayBot bot;
  int frames = 0;
  // The limit of 400 s keeps a stuck match from running forever; the assertion after the loop then
  // reports it as a failure.
  while (!Game::IsGameOver() && Now() < 400.0) {
    RunFrame();
    ++frames;
    // Pauses are tried at frames 450, 1350, 2250 and so on. If the bot is in the middle of a
    // gesture, or play is not running, that turn is skipped, so the taps do not mix with the bot's
    // own pointer events.
    if (frames % 900 == 450 && bot.Idle() && Game::IsInGame()) {
      Tap("Table/Controls/PauseButton");
      RunFor(1.0);
      Tap("Dialogs/PauseDialog/Resume");
    }
    // The audit runs before the bot acts again, so a fault belongs to the frame just run or to the
    // pause before it.
    auto fault = Fenzo::FindCardConservationFault(game());
    ASSERT_FALSE(fault) << *fault << " at " << Now() << " s";
    bot.Step(Now());
  }
  ASSERT_TRUE(Game::IsGameOver()) << "the match did not end";
  // The audit must also hold through what still happens after the end of the match.
  RunFor(2.0);
  auto fault = Fenzo::FindCardConservationFault(game());
  EXPECT_FALSE(fault) << *fault;
}

// The audit itself: a card moved in the model and not in the views, or kept twice, is named.
using AuditTest = test_support::MatchFixture;

TEST_F(AuditTest, TheAuditNamesACardOutOfPlace) {
  platform::random::SetRunSeed(5);
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
  Game::sceneState = Game::SceneState::GameScene;
  LoadMatch();
  RunFor(1.0);
  // The untouched match must pass first; otherwise the faults found below would prove nothing.
  ASSERT_FALSE(Fenzo::FindCardConservationFault(game()));
  auto& seat = *game().players()[0];
  ASSERT_FALSE(seat.drawPile().empty());
  const Fenzo::CardPtr card = seat.drawPile().back();
  // The card changes lists in the model alone. Its view stays in the draw pile, and the audit has
  // to name both places.
  seat.drawPile().pop_back();
  seat.hand().push_back(card);
  auto fault = Fenzo::FindCardConservationFault(game());
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("is in seat 0 hand but its view is in seat 0 draw pile"), std::string::npos)
      << *fault;
  // The card is still in the hand, so this puts it in two lists at once.
  seat.drawPile().push_back(card);
  fault = Fenzo::FindCardConservationFault(game());
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("is both in seat 0 draw pile and in seat 0 hand"), std::string::npos)
      << *fault;
}

INSTANTIATE_TEST_SUITE_P(Races, ConservationTest,
                         ::testing::Values(RaceCase{"Easy", AIdifficulty::Easy, 3},
                                           RaceCase{"Medium", AIdifficulty::Medium, 7},
                                           RaceCase{"Hard", AIdifficulty::Hard, 11}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
