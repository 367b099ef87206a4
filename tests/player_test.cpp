// A player's moves: the playable-card search, refills, extra cards and its turn token.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::CardList;
using Fenzo::CardPtr;
using Fenzo::Game;
using Fenzo::Player;
using test_support::Describe;
using test_support::kSameFrame;
using test_support::MakeCard;
using test_support::MakeCards;

// Plays a match frame by frame and checks what a player's moves do to its hand, its draw pile and
// the two centre piles, and when they do it. A typical test loads a match, deals chosen cards over
// the loaded ones, adds handlers to the player's events, makes one move and runs the clock past
// its wait. Game::pause and Game::gameState are static, so they are set after loading, just before
// the move that depends on them. Delayed moves need the player's turn token, which cancelling
// takes away.
constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;

// Counts every event a player raises.
struct EventCounter {
  // The handlers keep this counter's address, so it must stay in place while the player can still
  // raise events. Moves made before it is built are not counted.
  explicit EventCounter(Player& player) {
    player.onDrawThreeCardsToHand.Add([this](const CardList&) { ++count; });
    player.onDrawCardToHand.Add([this](const CardPtr&) { ++count; });
    player.onDrawCardToCenterPile.Add([this](const CardPtr&) { ++count; });
    player.onDrawCardFromHandToCenterPile.Add([this](const CardPtr&) { ++count; });
    player.onValidAIMove.Add([this](const CardPtr&, int32_t) { ++count; });
  }
  int count = 0;
};

class PlayerTest : public test_support::MatchFixture {
 protected:
  // A match whose opening cards have landed, with the countdown stopped: the test decides
  // when play starts.
  void LoadMatchBeforePlay() {
    // Saved before the match loads. The name Bot turns up again in the winner line that a later
    // test looks for in the log.
    Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Ann", 0);
    Fenzo::PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
    LoadMatch();
    RunUntilOpeningCardsLanded();
    StopCountdown();
  }
};

// One search: the hand from oldest to newest, the tops of both centre piles and the value of
// Game::pause before the call, then the expected card, pile and Game::pause after it.
struct SearchCase {
  const char* name;
  std::vector<const char*> hand;
  const char* pile0;
  const char* pile1;
  bool freeDrop;
  int found;  // index into hand, -1 for nothing
  int pile;
  bool freeDropAfter;
};

// In these cases a card fits by colour or by shape. In the first, Green One Moon matches the green
// top of pile 1, but Red Five Star matches the star on pile 0, so index 2 is expected although
// index 0 is older: pile 0 is searched through the whole hand before pile 1 is considered.
const SearchCase kSearchCases[] = {
    {"a pile-0 fit wins over an older pile-1 fit",
     {"Green One Moon", "Grey Two Drop", "Red Five Star"},
     "Blue Four Star",
     "Green Three Veg",
     false,
     2,
     0,
     false},
    {"the oldest fitting card on a pile",
     {"Grey Two Drop", "Blue One Moon", "Blue Two Bolt"},
     "Blue Four Star",
     "Green Three Veg",
     false,
     1,
     0,
     false},
    {"pile 1 when nothing fits pile 0",
     {"Grey Two Drop", "Yellow One Veg"},
     "Blue Four Star",
     "Green Three Veg",
     false,
     1,
     1,
     false},
    {"nothing fits",
     {"Grey Two Drop", "Yellow One Moon", "Brown Five Bolt"},
     "Blue Four Star",
     "Green Three Veg",
     false,
     -1,
     -1,
     false},
    {"a free drop gives the oldest card on pile 0 though nothing fits",
     {"Grey Two Drop", "Yellow One Moon", "Brown Five Bolt"},
     "Blue Four Star",
     "Green Three Veg",
     true,
     0,
     0,
     false},
    {"an empty hand asks no pile and leaves the free drop",
     {},
     "Blue Four Star",
     "Green Three Veg",
     true,
     -1,
     -1,
     true},
};

TEST_F(PlayerTest, PlayableCardSearch) {
  LoadMatchBeforePlay();
  for (const auto& c : kSearchCases) {
    SCOPED_TRACE(c.name);
    CardList hand;
    for (auto* d : c.hand) hand.push_back(MakeCard(d));
    local().hand() = hand;
    SetTop(0, MakeCard(c.pile0));
    SetTop(1, MakeCard(c.pile1));
    // Game::pause set to true is the free drop. It is set for each case because a search that uses
    // the drop clears it.
    Game::pause = c.freeDrop;

    auto result = local().CanPlayCardsInHand();
    EXPECT_EQ(result.found, c.found >= 0);
    // Compares with the card object from the hand, not just with a card of the same face.
    EXPECT_EQ(result.card, c.found >= 0 ? hand[c.found] : nullptr)
        << (result.card ? Describe(*result.card) : "none");
    EXPECT_EQ(result.centerPileIndex, c.pile);
    EXPECT_EQ(Game::pause, c.freeDropAfter);
    // The search only suggests: nothing moved.
    EXPECT_EQ(local().hand(), hand);

    // The search above may have used up the free drop, so it is granted again. Otherwise the
    // free-drop case, where no card fits, would have nothing to play here. canPlay() is read after
    // CanPlay() with no further reset and must agree with it.
    Game::pause = c.freeDrop;
    EXPECT_EQ(local().CanPlay(), c.found >= 0);
    EXPECT_EQ(local().canPlay(), c.found >= 0);
  }
}

TEST_F(PlayerTest, RefillTakesTheTopOfTheDrawPileAndNothingFromAnEmptyOne) {
  LoadMatchBeforePlay();
  std::vector<CardPtr> drawn;
  local().onDrawCardToHand.Add([&](const CardPtr& card) { drawn.push_back(card); });
  SetCards(local(), MakeCards({"Red One Star", "Red Two Star"}),
           MakeCards({"Blue One Moon", "Grey Four Veg"}));
  // The back of the list is the top of the draw pile. The pointer is taken before the draw removes
  // the card.
  CardPtr top = local().drawPile().back();

  local().DrawCardToHand();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], top);
  EXPECT_EQ(local().hand().back(), top);
  EXPECT_EQ(local().hand().size(), 3u);
  EXPECT_EQ(local().drawPile().size(), 1u);

  // With no card to draw, the call must leave the hand alone and raise no event, so the count
  // stays at 1.
  local().drawPile().clear();
  const CardList hand = local().hand();
  local().DrawCardToHand();
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(local().hand(), hand);
}

struct HandExtraCardCase {
  const char* name;
  std::vector<const char*> hand;
  bool wins;
};

class ComputerHandExtraCardTest : public PlayerTest,
                                  public ::testing::WithParamInterface<HandExtraCardCase> {};

// The move is checked on both sides of its one-second wait: one frame before it is due nothing has
// changed, and when it is due the newest card lies on pile 1. Which branch follows depends on
// whether that card was the last in the hand.
TEST_P(ComputerHandExtraCardTest, NewestHandCardGoesOnPileOneASecondLater) {
  LoadMatchBeforePlay();
  Game::gameState = Game::GameState::InGame;
  CardList hand;
  for (auto* d : GetParam().hand) hand.push_back(MakeCard(d));
  // The empty draw pile means no refill can follow, so a one-card hand leaves the computer without
  // cards and ends the game.
  SetCards(computer(), hand, {});
  SetTop(0, MakeCard("Green One Star"));  // the older card of the two fits here
  const CardPtr pile1Before = game().GetTopCardFromCenterPile(1);
  std::vector<double> raised;
  computer().onDrawCardFromHandToCenterPile.Add([&](const CardPtr& card) {
    EXPECT_EQ(card, hand.back());
    raised.push_back(Now());
  });
  std::vector<double> plays;
  // Used by the two-card case: the card left is the front one, and Green Two Drop fits the green
  // top set on pile 0.
  computer().onValidAIMove.Add([&](const CardPtr& card, int32_t pile) {
    EXPECT_EQ(card, hand.front());
    EXPECT_EQ(pile, 0);
    plays.push_back(Now());
  });

  const double asked = Now();
  computer().TryDrawCardFromHandToCenterPile();
  RunUntil(asked + 1.0 - kFrame);
  EXPECT_EQ(game().GetTopCardFromCenterPile(1), pile1Before);
  EXPECT_EQ(computer().hand(), hand);

  RunUntil(asked + 1.0);
  EXPECT_EQ(game().GetTopCardFromCenterPile(1), hand.back());
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_NEAR(raised[0], asked + 1.0, kSameFrame);
  if (GetParam().wins) {
    EXPECT_TRUE(computer().hand().empty());
    EXPECT_EQ(Game::gameState, Game::GameState::PostGame);
    EXPECT_TRUE(Log().Contains("Game over"));
    EXPECT_TRUE(Log().Contains("Game over winner: Bot"));
    // A win by the computer adds to the games played but not to the easy wins.
    EXPECT_EQ(game().stats().totalPlayed, 1);
    EXPECT_EQ(game().stats().easyWins, 0);
  } else {
    EXPECT_EQ(computer().hand(), CardList{hand.front()});
    EXPECT_EQ(Game::gameState, Game::GameState::InGame);
    EXPECT_TRUE(Log().Contains("ai startPlaying.."));
    // The restarted loop plays the remaining card one thinking wait (Easy: 1.5 s) later.
    RunUntil(asked + 1.0 + 1.5);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NEAR(plays[0], asked + 2.5, kSameFrame);
  }
}

// The suffix comes from wins because test names may not contain the spaces found in the case
// names. Suffixes must also be unique, so a third case would need another way to tell it apart.
INSTANTIATE_TEST_SUITE_P(
    HandSizes, ComputerHandExtraCardTest,
    ::testing::Values(HandExtraCardCase{"last card wins", {"Red Four Moon"}, true},
                      HandExtraCardCase{
                          "two cards play on", {"Green Two Drop", "Red Four Moon"}, false}),
    [](const auto& info) { return info.param.wins ? "LastCard" : "TwoCards"; });

TEST_F(PlayerTest, TheLocalPlayerTurnsNoHandCardByItself) {
  LoadMatchBeforePlay();
  Game::gameState = Game::GameState::InGame;
  SetCards(local(), MakeCards({"Red One Star", "Red Two Star"}), {});
  const CardList hand = local().hand();
  const CardList pile0 = game().centerPile(0);
  EventCounter events(local());

  local().TryDrawCardFromHandToCenterPile();
  // Three seconds is well past the one-second wait after which the computer makes the same move.
  RunFor(3.0);
  EXPECT_EQ(local().hand(), hand);
  EXPECT_EQ(game().centerPile(0), pile0);
  EXPECT_EQ(events.count, 0);
}

TEST_F(PlayerTest, CancellingTheOpeningWaitKeepsTheCardInTheDrawPile) {
  // Loads without waiting for the opening cards, since the opening move must still be pending when
  // it is cancelled.
  LoadMatch();
  RunFrame();
  EventCounter events(local());
  const CardPtr opening = local().drawPile().back();

  // Halfway through the wait: the opening cards are due at 2 s, the cancel comes at 1 s and the
  // checks at 3 s.
  RunUntil(SetUpTime() + 1.0);
  local().CancelAllTasks();
  EXPECT_FALSE(local().HasTurnToken());
  RunUntil(SetUpTime() + 3.0);
  EXPECT_TRUE(game().centerPile(0).empty());
  // Had the opening card left, the pile would hold 26 cards and end in another one.
  EXPECT_EQ(local().drawPile().size(), 27u);
  EXPECT_EQ(local().drawPile().back(), opening);
  EXPECT_EQ(events.count, 0);
  EXPECT_EQ(game().centerPile(1).size(), 1u) << "the computer's opening went on";

  // Without a turn token no delayed move starts at all.
  local().TryDrawCardFromDrawPileToCenterPile();
  RunFor(2.0);
  EXPECT_TRUE(game().centerPile(0).empty());
  EXPECT_EQ(events.count, 0);
}

// Copies of both players' cards and both centre piles. The defaulted comparison goes through the
// arrays element by element, so a card moved, added or reordered makes two snapshots differ.
struct Snapshot {
  CardList hands[2], drawPiles[2], piles[2];
  bool operator==(const Snapshot&) const = default;
};

// Either each player is cancelled on its own, or one GameOver call has to stop both.
enum class Cancel { AllTasks, GameOver };
enum class Pending {
  // Both opening cards, the local player's extra card from the draw pile, the computer's extra
  // card from its hand and the computer's first thinking wait.
  OpeningExtraCardsAndPlay,
  // The computer has played and waits to refill its hand.
  Refill,
};

class PendingMovesTest : public PlayerTest,
                         public ::testing::WithParamInterface<std::tuple<Pending, Cancel>> {
 protected:
  Snapshot Take() const {
    Snapshot s;
    // The same index serves for the player and the centre pile, as there are two of each.
    for (int i = 0; i < 2; ++i) {
      const Player& p = *game().players()[i];
      s.hands[i] = p.hand();
      s.drawPiles[i] = p.drawPile();
      s.piles[i] = game().centerPile(i);
    }
    return s;
  }
  // Both tops and all the computer's cards are red, so it has a playable card at every moment. If
  // nothing moves afterwards, the cancel is the reason, not a lack of fitting cards.
  void ComputerFits() {
    SetTop(0, MakeCard("Red Five Moon"));
    SetTop(1, MakeCard("Red Five Moon"));
    SetCards(computer(), MakeCards({"Red One Star", "Red Two Star", "Red Three Star"}),
             MakeCards({"Red Four Star", "Red Five Star"}));
  }
};

TEST_P(PendingMovesTest, CancellingEndsEveryPendingMoveWithoutEffect) {
  const auto [pending, cancel] = GetParam();
  if (pending == Pending::OpeningExtraCardsAndPlay) {
    LoadMatch();
    RunFrame();
    // Keeps the countdown from starting play by itself, so the pending moves are those started
    // below.
    StopCountdown();
    RunUntil(SetUpTime() + 1.0);  // the opening cards are due at 2 s
    Game::gameState = Game::GameState::InGame;
    ComputerFits();
    local().GettingExtraCard = true;
    local().TryDrawCardFromDrawPileToCenterPile();
    computer().TryDrawCardFromHandToCenterPile();
    computer().StartPlaying();
    // Stops at 1.5 s, before the first move lands: the computer's extra card is due at 1 + 1 = 2 s
    // and its first play at 1 + 1.5 = 2.5 s.
    RunFor(0.5);  // everything is due from 2 s on
  } else {
    LoadMatchBeforePlay();
    Game::gameState = Game::GameState::InGame;
    ComputerFits();
    computer().StartPlaying();
    RunFor(1.5 + 0.25);  // played at 1.5 s, refills at 2.25 s
    // Three cards less the one played. This proves that the run stopped between the play and the
    // refill.
    ASSERT_EQ(computer().hand().size(), 2u);
  }
  // Added after the computer's play in the refill case, so that earlier move is not counted.
  EventCounter localEvents(local()), computerEvents(computer());
  const Snapshot before = Take();
  if (cancel == Cancel::AllTasks) {
    local().CancelAllTasks();
    computer().CancelAllTasks();
  } else {
    game().GameOver(local());
  }
  EXPECT_FALSE(local().HasTurnToken());
  EXPECT_FALSE(computer().HasTurnToken());

  // Far longer than the waits above, so a move that survived the cancel would have shown itself.
  RunFor(10.0);
  EXPECT_TRUE(Take() == before) << "pile 0 " << Describe(game().centerPile(0)) << ", pile 1 "
                                << Describe(game().centerPile(1));
  EXPECT_EQ(localEvents.count, 0);
  EXPECT_EQ(computerEvents.count, 0);
}

// Two pending states times two ways to cancel give four tests.
INSTANTIATE_TEST_SUITE_P(
    Cancellations, PendingMovesTest,
    ::testing::Combine(::testing::Values(Pending::OpeningExtraCardsAndPlay, Pending::Refill),
                       ::testing::Values(Cancel::AllTasks, Cancel::GameOver)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Pending::Refill ? "Refill" : "Opening") +
             (std::get<1>(info.param) == Cancel::AllTasks ? "CancelAllTasks" : "GameOver");
    });

}  // namespace
