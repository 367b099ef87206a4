// The computer opponent's timed turn loop on the virtual clock: its pace on each difficulty,
// stalemates, pause, the last card, and a scene left while its waits are pending.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::AIdifficulty;
using Fenzo::CardList;
using Fenzo::CardPtr;
using Fenzo::Game;
using Fenzo::Player;
using test_support::kSameFrame;
using test_support::MakeCard;
using test_support::MakeCards;

constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;
const char* const kSearchFailed = " CanPlayCardsInHand(): False";

// `count` red cards: each fits on any red card.
CardList RedCards(int count) {
  static const char* const shapes[] = {"Star", "Drop", "Veg", "Bolt", "Moon", "Triangle"};
  static const char* const ranks[] = {"One", "Two", "Three", "Four", "Five"};
  CardList cards;
  for (int i = 0; i < count; ++i) {
    cards.push_back(MakeCard(std::string("Red ") + ranks[i % 5] + " " + shapes[i / 5 % 6]));
  }
  return cards;
}

class ComputerTurnLoopTest : public test_support::MatchFixture {
 protected:
  // Loads the match and, once the opening cards have landed, lets `arrange` set the cards
  // before the countdown starts play; answers the time play started.
  double StartMatch(AIdifficulty difficulty, const std::function<void()>& arrange) {
    Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
    Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
    Game::AIdifficulty = difficulty;
    LoadMatch();
    RunUntilOpeningCardsLanded();
    arrange();
    computer().onValidAIMove.Add([this](const CardPtr&, int32_t) { plays.push_back(Now()); });
    return RunUntilInGame();
  }

  // The computer can always play, and never runs out before the test ends.
  void ComputerAlwaysFits() {
    SetTop(0, MakeCard("Red Five Moon"));
    SetTop(1, MakeCard("Red Five Moon"));
    SetCards(computer(), RedCards(3), RedCards(26));
  }
  // Neither pile takes any card of the two hands, nor would the next extra card of either
  // draw pile.
  void NobodyFits() {
    SetTop(0, MakeCard("Red Five Moon"));
    SetTop(1, MakeCard("Red Four Veg"));
    CardList computerPile = computer().drawPile();
    computerPile.back() = MakeCard("Red Four Moon");
    SetCards(computer(), MakeCards({"Blue One Star", "Green Two Drop", "Yellow Three Bolt"}),
             computerPile);
    CardList localPile = local().drawPile();
    localPile.back() = MakeCard("Red Five Veg");
    SetCards(local(), MakeCards({"Grey One Triangle", "Brown Two Star", "Blue Three Drop"}),
             localPile);
  }

  std::vector<double> plays;
};

struct Pace {
  AIdifficulty difficulty;
  double step;          // s: the thinking wait
  double playInterval;  // 2.5 s: thinking, half a step before the refill, a step after it
};

class ComputerPaceTest : public ComputerTurnLoopTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(ComputerPaceTest, PlaysOneStepAfterStartAndThenEveryTwoAndAHalfSteps) {
  const Pace pace = GetParam();
  const double start = StartMatch(pace.difficulty, [this] { ComputerAlwaysFits(); });
  EXPECT_TRUE(plays.empty()) << "a play during the countdown";

  RunUntil(start + pace.step - kFrame);
  EXPECT_TRUE(plays.empty());
  RunUntil(start + pace.step + 3 * pace.playInterval);
  ASSERT_EQ(plays.size(), 4u);
  for (size_t i = 0; i < plays.size(); ++i) {
    EXPECT_NEAR(plays[i], start + pace.step + static_cast<double>(i) * pace.playInterval,
                kSameFrame)
        << "play " << i;
  }
  // Three plays were refilled; the fourth refill comes half a step after its play.
  EXPECT_EQ(computer().hand().size(), 2u);
  EXPECT_EQ(computer().drawPile().size(), 23u);
}

TEST_P(ComputerPaceTest, SearchesEveryTwoStepsWhileOnlyTheLocalPlayerCanPlay) {
  const Pace pace = GetParam();
  const double start = StartMatch(pace.difficulty, [this] {
    NobodyFits();
    local().hand().push_back(MakeCard("Red One Star"));
  });

  RunUntil(start + 5 * pace.step);
  auto searches = TimesOf(kSearchFailed);
  ASSERT_EQ(searches.size(), 3u);
  for (size_t i = 0; i < searches.size(); ++i) {
    EXPECT_NEAR(searches[i], start + pace.step + 2.0 * pace.step * static_cast<double>(i),
                kSameFrame)
        << "search " << i;
  }
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(game().centerPile(0).size(), 2u) << "no extra card for a match that can go on";
  EXPECT_TRUE(computer().DroppingCard()) << "a search that finds nothing leaves the flag";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ComputerPaceTest,
                         ::testing::Values(Pace{AIdifficulty::Easy, 1.5, 3.75},
                                           Pace{AIdifficulty::Medium, 1.0, 2.5},
                                           Pace{AIdifficulty::Hard, 0.5, 1.25}),
                         [](const auto& info) { return Fenzo::ToString(info.param.difficulty); });

// A difficulty outside the three (a damaged stored value) has no pace of its own: the loop must
// still wait between searches instead of calling itself without end.
TEST_F(ComputerTurnLoopTest, AnUnknownDifficultyPlaysAtTheEasyPaceAndSaysSoOnce) {
  const auto unknown = static_cast<AIdifficulty>(7);
  ASSERT_EQ(Game::GetAIDifficultySpeed(unknown), -1.0f);
  const double start = StartMatch(unknown, [this] {
    NobodyFits();
    local().hand().push_back(MakeCard("Red One Star"));
  });

  RunUntil(start + 7.0);
  auto searches = TimesOf(kSearchFailed);
  ASSERT_EQ(searches.size(), 2u);
  EXPECT_NEAR(searches[0], start + 1.5, kSameFrame);
  EXPECT_NEAR(searches[1], start + 4.5, kSameFrame);
  EXPECT_EQ(TimesOf("Unknown difficulty 7: the computer plays at the Easy pace").size(), 1u);
}

TEST_F(ComputerTurnLoopTest, NobodyCanPlayTurnsOneExtraCardEachAndTheLandingRestartsTheLoop) {
  const double start = StartMatch(AIdifficulty::Medium, [this] { NobodyFits(); });
  const CardPtr localExtra = local().drawPile().back();
  const CardPtr computerExtra = computer().drawPile().back();

  RunUntil(start + 1.0);
  EXPECT_EQ(TimesOf(kSearchFailed).size(), 1u);
  EXPECT_TRUE(local().GettingExtraCard);
  EXPECT_TRUE(computer().GettingExtraCard);
  EXPECT_FALSE(Game::pause) << "no draw pile is empty: no free drop";

  RunUntil(start + 2.0);
  EXPECT_EQ(game().centerPile(0).size(), 3u);
  EXPECT_EQ(game().centerPile(1).size(), 3u);
  EXPECT_EQ(game().GetTopCardFromCenterPile(0), localExtra);
  EXPECT_EQ(game().GetTopCardFromCenterPile(1), computerExtra);

  // The landing (ten frames later) clears the flags and restarts the computer on a new token.
  RunUntil(start + 2.0 + 10 * kFrame);
  EXPECT_FALSE(local().GettingExtraCard);
  EXPECT_FALSE(computer().GettingExtraCard);
  auto resumed = TimesOf("Resuming AI's turn");
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(TimesOf(kSearchFailed).size(), 1u);
  RunUntil(resumed[0] + 1.0);
  auto searches = TimesOf(kSearchFailed);
  ASSERT_GE(searches.size(), 2u);
  EXPECT_NEAR(searches[1], resumed[0] + 1.0, kSameFrame);
}

TEST_F(ComputerTurnLoopTest, AfterAStalemateTheLoopRunsAgainOnlyWhenRestarted) {
  const double start = StartMatch(AIdifficulty::Medium, [this] { NobodyFits(); });
  RunUntil(start + 1.0);
  ASSERT_TRUE(computer().GettingExtraCard);
  // Keep the extra card's landing from restarting the loop: whatever runs now is the old one.
  computer().GettingExtraCard = false;

  RunFor(20.0);
  EXPECT_EQ(TimesOf(kSearchFailed).size(), 1u);
  EXPECT_EQ(game().centerPile(1).size(), 3u) << "one extra card, not more";
  EXPECT_FALSE(Log().Contains("Resuming AI's turn"));

  const double restart = Now();
  computer().ResumeGame();
  RunUntil(restart + 1.0);
  EXPECT_EQ(TimesOf(kSearchFailed).size(), 2u);
}

TEST_F(ComputerTurnLoopTest, PauseDuringTheThinkingWaitStillPlaysAndRefillsThenStops) {
  const double start = StartMatch(AIdifficulty::Easy, [this] { ComputerAlwaysFits(); });
  RunUntil(start + 0.75);
  Game::gameState = Game::GameState::Pause;

  RunUntil(start + 1.5);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(computer().hand().size(), 2u);
  RunUntil(start + 2.25);
  EXPECT_EQ(computer().hand().size(), 3u) << "the refill came";
  EXPECT_EQ(computer().drawPile().size(), 25u);
  RunUntil(start + 3.75 - kFrame);
  EXPECT_TRUE(computer().HasTurnToken());
  RunUntil(start + 3.75);  // the next entry sees the pause
  EXPECT_FALSE(computer().HasTurnToken());

  RunFor(20.0);
  EXPECT_EQ(plays.size(), 1u);
  EXPECT_EQ(computer().hand().size(), 3u);
}

TEST_F(ComputerTurnLoopTest, TheLastCardWithAnEmptyDrawPileWinsAndEndsTheLoop) {
  const double start = StartMatch(AIdifficulty::Medium, [this] {
    ComputerAlwaysFits();
    SetCards(computer(), RedCards(1), {});
  });
  std::vector<double> refills;
  computer().onDrawCardToHand.Add([&](const CardPtr&) { refills.push_back(Now()); });

  RunUntil(start + 1.5 - kFrame);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(Game::gameState, Game::GameState::InGame);
  RunUntil(start + 1.5);  // the refill finds nothing
  EXPECT_EQ(Game::gameState, Game::GameState::PostGame);
  EXPECT_EQ(TimesOf("Game over winner: Bot").size(), 1u);
  EXPECT_FALSE(computer().HasTurnToken());
  EXPECT_EQ(game().stats().totalPlayed, 1);
  EXPECT_EQ(game().stats().mediumWins, 0);

  const size_t lines = Log().Lines().size();
  RunFor(20.0);
  EXPECT_TRUE(refills.empty());
  EXPECT_EQ(plays.size(), 1u);
  EXPECT_EQ(Log().Lines().size(), lines) << Log().Lines().back();
}

TEST_F(ComputerTurnLoopTest, ADifficultyChangeWaitsForTheNextStart) {
  const double start = StartMatch(AIdifficulty::Hard, [this] { ComputerAlwaysFits(); });
  RunUntil(start + 0.5);
  ASSERT_EQ(plays.size(), 1u);
  Game::AIdifficulty = AIdifficulty::Easy;
  RunUntil(start + 0.5 + 2 * 1.25);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_NEAR(plays[1], start + 1.75, kSameFrame);
  EXPECT_NEAR(plays[2], start + 3.0, kSameFrame);

  const double restart = Now();
  computer().ResumeGame();
  RunUntil(restart + 1.5 + 3.75);
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_NEAR(plays[3], restart + 1.5, kSameFrame);
  EXPECT_NEAR(plays[4], restart + 1.5 + 3.75, kSameFrame);
}

TEST_F(ComputerTurnLoopTest, ReloadingTheSceneWithWaitsPendingStartsAFreshMatchCleanly) {
  const double start = StartMatch(AIdifficulty::Easy, [this] { ComputerAlwaysFits(); });
  // Played at 1.5 s and refilled at 2.25 s: the refill card is in flight and the computer
  // waits to think again; the local player's extra card is due in a second.
  RunUntil(start + 2.25 + 2 * kFrame);
  ASSERT_EQ(plays.size(), 1u);
  ASSERT_TRUE(computer().DroppingCard()) << "the refill card has landed already";
  local().GettingExtraCard = true;
  local().TryDrawCardFromDrawPileToCenterPile();
  std::weak_ptr<Player> oldPlayers[] = {game().players()[0], game().players()[1]};
  auto oldMatch = Fenzo::FenzoGame::instance.weak();

  engine_->ReloadScene();
  RunFrame();
  const double reloaded = Now();
  RunFrame();  // the new match is set up
  ASSERT_TRUE(oldMatch.expired());
  ASSERT_NE(Fenzo::FenzoGame::Instance(), nullptr);
  EXPECT_EQ(Game::gameState, Game::GameState::InGame) << "the match spine leaves the state alone";
  Game::gameState = Game::GameState::PreGame;  // as a restart would

  // The old moves come due inside the new match's first two seconds; none may land there.
  RunUntil(reloaded + 1.9);
  EXPECT_TRUE(game().centerPile(0).empty());
  EXPECT_TRUE(game().centerPile(1).empty());
  EXPECT_EQ(local().hand().size(), 3u);
  EXPECT_EQ(computer().hand().size(), 3u);
  EXPECT_EQ(plays.size(), 1u);
  EXPECT_TRUE(oldPlayers[0].expired() && oldPlayers[1].expired())
      << "the old match's waits still hold its players";

  RunUntilInGame();
  RunFor(5.0);
  EXPECT_EQ(game().centerPile(0).size() + game().centerPile(1).size() +
                local().GetRemainingCards() + computer().GetRemainingCards(),
            60u);
}

}  // namespace
