// The end of a match on the real scene: the result panel for a win, a loss and a draw, the
// clips each result plays, the statistics counted and stored, the card still dragged, the
// extra-card prompt of a stalemate, and the ways out: restart and home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/time.h"
#include "platform/ui/input.h"
#include "support/match_fixture.h"
#include "table/card_audit.h"

namespace Fenzo {
// Lets GoogleTest print the four counters when a comparison fails. It stands in the namespace of
// Stats because argument-dependent lookup searches there.
std::ostream& operator<<(std::ostream& out, const FenzoGame::Stats& s) {
  return out << "{" << s.easyWins << ", " << s.mediumWins << ", " << s.hardWins << ", "
             << s.totalPlayed << "}";
}
}  // namespace Fenzo

namespace {

using Fenzo::AIdifficulty;
using Fenzo::FenzoGame;
using Fenzo::Game;
using Fenzo::PlayerPreferences;
using platform::ui::ClipLoopMode;
using platform::ui::VectorClip;
using test_support::kSameFrame;
using test_support::MakeCard;
using test_support::MakeCards;

constexpr double kFrame = 1.0 / test_support::kFramesPerSecond;
constexpr const char* kPanel = "Dialogs/GameOver";

class ResultTest : public test_support::MatchFixture {
 protected:
  // Prepares the stored profile and counters before the match is built, since the tests compare
  // the panel and the statistics with these values.
  void Load(AIdifficulty difficulty) {
    PlayerPreferences::SaveLocalPlayerProfile("Ann", 3);
    PlayerPreferences::SaveAIProfile("Bot", "Male", 0);
    // The counters start at different values, so a win counted under the wrong difficulty shows.
    // From {1, 2, 3, 10} a medium win gives {1, 3, 3, 11} and a loss on any level gives {1, 2, 3,
    // 11}.
    PlayerPreferences::SavePlayerScore(1, 2, 3, 10);
    Game::AIdifficulty = difficulty;
    Game::sceneState = Game::SceneState::GameScene;
    LoadMatch();
  }
  // Play has started with the computer sitting still.
  void StartStillPlay(AIdifficulty difficulty = AIdifficulty::Medium) {
    Load(difficulty);
    RunUntilInGame();
    // With its tasks cancelled the computer makes no move until a test calls ResumeGame(), so the
    // test decides who finishes first.
    computer().CancelAllTasks();
    computer().DroppingCard(false);
  }
  // The local player's last card, dropped on pile 0 where it fits.
  void LocalPlaysLastCard() {
    // With no draw pile behind it the single card cannot be replaced, so dropping it empties the
    // player's hand and ends the match.
    SetCards(local(), MakeCards({"Blue Five Moon"}), {});
    SetTop(0, MakeCard("Blue One Star"));
    Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(0)));
  }
  std::string Text(const std::string& path) const {
    return engine_->Find(path)->GetComponent<platform::TextLabel>()->text();
  }
  // Takes a path below the panel's content and returns null when there is no such object or it
  // carries no clip.
  VectorClip* Clip(const std::string& path) const {
    auto* object = engine_->Find("Dialogs/GameOver/Content/" + path);
    return object ? object->GetComponent<VectorClip>() : nullptr;
  }
  // Lists the clips in a fixed order: the local side first, and on each side Win, Lost, Tie,
  // Stars, Ribbon. The expected lists of ClipCase are compared as whole vectors and must keep to
  // this order.
  std::vector<std::string> PlayingClips() const {
    std::vector<std::string> playing;
    for (const char* side : {"LocalSide", "OpponentSide"}) {
      for (const char* clip : {"Win", "Lost", "Tie", "Stars", "Ribbon"}) {
        VectorClip* c = Clip(std::string(side) + "/Clips/" + clip);
        // A clip may be playing inside a hidden parent, so it counts only if it is active through
        // the whole hierarchy.
        if (c && c->gameObject().activeInHierarchy() && c->IsPlaying())
          playing.push_back(std::string(side) + " " + clip);
      }
    }
    return playing;
  }
  // Reads the counters back from the preferences rather than from the running game, so a result
  // that was counted but not stored is noticed.
  FenzoGame::Stats Stored() const {
    auto s = PlayerPreferences::PlayerStats();
    return {s.EasyWins, s.MediumWins, s.HardWins, s.TotalPlayed};
  }
};

TEST_F(ResultTest, ALocalWinOnMediumShowsBothScoresAndIsCountedAndStoredAtOnce) {
  StartStillPlay(AIdifficulty::Medium);
  // Leaves the computer three cards in hand and one in its draw pile, four in all, which is what
  // its score is worked out from.
  SetCards(computer(), MakeCards({"Red One Star", "Red Two Star", "Red Three Star"}),
           MakeCards({"Red Four Star"}));
  LocalPlaysLastCard();
  ASSERT_EQ(Game::gameState, Game::GameState::PostGame);
  EXPECT_TRUE(Log().Contains("Game over winner: Ann"));
  // Checked before any further frame runs: the win is counted and stored at the end of the match
  // and not when the panel opens.
  EXPECT_EQ(game().stats(), (FenzoGame::Stats{1, 3, 3, 11}));
  EXPECT_EQ(Stored(), (FenzoGame::Stats{1, 3, 3, 11})) << "a win must survive the app being killed";

  EXPECT_FALSE(Shown(kPanel)) << "the panel follows the transition";
  RunFor(0.75);
  EXPECT_TRUE(Shown(kPanel));
  // The score is 30 less the cards a player has left: 30 - 0 = 30 for the winner and 30 - 4 = 26
  // for the computer, whose draw pile counts too.
  EXPECT_EQ(Text("Dialogs/GameOver/Content/LocalSide/Score"), "30");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/OpponentSide/Score"), "26");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/LocalSide/Name"), "Ann");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/OpponentSide/Name"), "Bot");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/Title"), "You win!");
  EXPECT_EQ(game().activeDialog(), FenzoGame::DialogState::GameOver);
  auto& avatar = engine_->Find("Dialogs/GameOver/Content/LocalSide/Avatar")
                     ->GetComponent<platform::ui::Image>()
                     ->sprite();
  ASSERT_TRUE(avatar);
  // The 3 in the name is the avatar number that Load() saved in the local profile.
  EXPECT_EQ(avatar->name(), "avatars/player_3.svg");
}

TEST_F(ResultTest, TheComputersWinCountsOnlyTheMatchPlayed) {
  StartStillPlay(AIdifficulty::Hard);
  SetTop(0, MakeCard("Red Five Moon"));
  SetCards(computer(), MakeCards({"Red One Star"}), {});
  // Everything is set up while the computer is still; this call sets it going, and its one red
  // card fits the red top of pile 0.
  computer().ResumeGame();
  RunFor(0.5 + 0.25 + kFrame);
  ASSERT_EQ(Game::gameState, Game::GameState::PostGame);
  // A loss leaves the three win counters alone, the one for Hard included, and raises the matches
  // played from 10 to 11.
  EXPECT_EQ(Stored(), (FenzoGame::Stats{1, 2, 3, 11}));
  RunFor(0.75);
  EXPECT_EQ(Text("Dialogs/GameOver/Content/OpponentSide/Score"), "30");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/Title"), "You lose");
}

// Each player holds one card, nobody can play and both draw piles are empty: the stalemate
// marks a draw, whoever places the last card. A draw is nobody's win.
struct DrawCase {
  const char* name;
  // Chooses who places the last card. The result must be a draw in both cases.
  bool localDropsFirst;
};

class DrawTest : public ResultTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, AStalemateWithOneCardEachEndsInADrawThatCountsOnlyTheMatchPlayed) {
  Load(AIdifficulty::Medium);
  RunUntilOpeningCardsLanded();
  // The tops are red, five and four, moon and veg. Blue One Star and Green Two Drop share nothing
  // with either, and with empty draw piles nobody can get a better card.
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Red Four Veg"));
  SetCards(local(), MakeCards({"Blue One Star"}), {});
  SetCards(computer(), MakeCards({"Green Two Drop"}), {});
  const double start = RunUntilInGame();
  RunUntil(start + 1.0);  // the computer's first search finds the stalemate
  // The marker must be set before the last card goes down, because the drop would otherwise count
  // as a win for whoever made it.
  ASSERT_TRUE(game().eachPlayerHadOnlyOneCard());
  ASSERT_TRUE(Game::pause) << "the local player's empty pile grants the free drop";
  if (GetParam().localDropsFirst) {
    // Blue One Star does not fit on Red Four Veg; the drop is accepted because of the free drop.
    Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(1)));
  } else {
    RunFor(1.0 + kFrame);  // the computer's last card
  }
  ASSERT_EQ(Game::gameState, Game::GameState::PostGame);
  EXPECT_EQ(Stored(), (FenzoGame::Stats{1, 2, 3, 11}));
  RunFor(0.75);
  // One player has no card left by now, yet both scores read 30 - 1 = 29: the draw is scored as if
  // each still held a last card.
  EXPECT_EQ(Text("Dialogs/GameOver/Content/LocalSide/Score"), "29");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/OpponentSide/Score"), "29");
  EXPECT_EQ(Text("Dialogs/GameOver/Content/Title"), "Draw");
  EXPECT_FALSE(game().eachPlayerHadOnlyOneCard()) << "game over clears the marker";
}

INSTANTIATE_TEST_SUITE_P(LastCard, DrawTest,
                         ::testing::Values(DrawCase{"ByTheComputer", false},
                                           DrawCase{"ByTheLocalPlayer", true}),
                         [](const auto& info) { return info.param.name; });

// Which clips each result plays, and the stars parked on frame 35 once they have played.
struct ClipCase {
  const char* name;
  int result;  // 0 local win, 1 computer win, 2 draw
  // Clips running just after the panel opens, written as "side clip" in the order PlayingClips()
  // gives them.
  std::vector<std::string> playing;
  // Sides whose stars are looked at once they have had time to finish.
  std::vector<std::string> stars;
};

class ResultClipTest : public ResultTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ResultClipTest, EachResultPlaysItsClipsAndParksItsStars) {
  const ClipCase c = GetParam();
  // The draw needs cards that nobody can play before play starts, so it cannot use
  // StartStillPlay(), which would also stop the computer from finding the stalemate.
  if (c.result == 2) {
    Load(AIdifficulty::Medium);
    RunUntilOpeningCardsLanded();
    SetTop(0, MakeCard("Red Five Moon"));
    SetTop(1, MakeCard("Red Four Veg"));
    SetCards(local(), MakeCards({"Blue One Star"}), {});
    SetCards(computer(), MakeCards({"Green Two Drop"}), {});
    RunUntilInGame();
  } else {
    StartStillPlay(AIdifficulty::Hard);
    if (c.result == 0) {
      LocalPlaysLastCard();
    } else {
      SetTop(0, MakeCard("Red Five Moon"));
      SetCards(computer(), MakeCards({"Red One Star"}), {});
      // From here the computer plays its last card by itself, within the 5 s allowed below.
      computer().ResumeGame();
    }
  }
  // The cases take different times to finish, so the checks are timed from the moment the match is
  // over.
  RunUntil([] { return Game::IsGameOver(); }, 5.0);
  EXPECT_TRUE(Shown("Dialogs/Transition"));
  ASSERT_NE(engine_->Find("Dialogs/Transition/Clip")->GetComponent<VectorClip>(), nullptr);
  EXPECT_TRUE(engine_->Find("Dialogs/Transition/Clip")->GetComponent<VectorClip>()->IsPlaying());
  // The transition lasts 0.75 s; the extra frame allows for a change that falls on the frame
  // boundary.
  RunFor(0.75 + kFrame);
  EXPECT_FALSE(Shown("Dialogs/Transition"));
  EXPECT_EQ(PlayingClips(), c.playing);

  RunFor(2.5);  // the stars play once (36 frames at 30 a second), then are checked
  for (const std::string& stars : c.stars) {
    VectorClip* clip = Clip(stars + "/Clips/Stars");
    EXPECT_FALSE(clip->IsPlaying()) << stars;
    // Frames count from 0, so 35 is the last of the 36: the stars stay on their final picture and
    // do not jump back to the first.
    EXPECT_EQ(clip->CurrentFrame(), 35) << stars;
    EXPECT_EQ(clip->loopMode(), ClipLoopMode::Once) << stars;
  }
  for (const char* side : {"LocalSide", "OpponentSide"}) {
    // Covers both sides, including one whose ribbon never started, so the clip has to exist on the
    // losing side and in a draw as well.
    VectorClip* ribbon = Clip(std::string(side) + "/Clips/Ribbon");
    EXPECT_FALSE(ribbon->IsPlaying()) << "a ribbon unfurls once";
  }
}

INSTANTIATE_TEST_SUITE_P(Results, ResultClipTest,
                         ::testing::Values(ClipCase{"LocalWin",
                                                    0,
                                                    {"LocalSide Win", "LocalSide Stars",
                                                     "LocalSide Ribbon", "OpponentSide Lost"},
                                                    {"LocalSide"}},
                                           ClipCase{"ComputerWin",
                                                    1,
                                                    {"LocalSide Lost", "OpponentSide Win",
                                                     "OpponentSide Stars", "OpponentSide Ribbon"},
                                                    {"OpponentSide"}},
                                           ClipCase{"Draw",
                                                    2,
                                                    {"LocalSide Tie", "LocalSide Stars",
                                                     "OpponentSide Tie", "OpponentSide Stars"},
                                                    {"LocalSide", "OpponentSide"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ResultTest, ACardStillDraggedAtGameOverIsHiddenWithTheTransition) {
  StartStillPlay(AIdifficulty::Hard);
  // Both tops are red, so the computer's last card fits either pile while the local player is
  // holding a card.
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Red Five Moon"));
  SetCards(computer(), MakeCards({"Red One Star"}), {});
  Fenzo::UICard& dragged = *seat(0).hand().at(0);
  // Press and move are injected separately, each followed by a frame, so the game sees the finger
  // go down on the card before it moves.
  platform::input::InjectPress(ScreenPointOf(*dragged.rect()));
  RunFrame();
  platform::input::InjectMove(ScreenPointOf(*dragged.rect()) + glm::vec2(0, 200));
  RunFrame();
  // Makes sure that the drag really began; without it the card would have no reason to be hidden
  // later.
  ASSERT_EQ(game().CardBeingDragged.get(), &dragged);
  computer().ResumeGame();
  RunUntil([] { return Game::IsGameOver(); }, 2.0);
  const double over = Now();
  // The two runs bracket the moment: one frame before 0.75 s the card is still active, one frame
  // after it is not.
  RunUntil(over + 0.75 - kFrame);
  EXPECT_TRUE(dragged.gameObject().activeSelf());
  RunUntil(over + 0.75 + kFrame);
  EXPECT_FALSE(dragged.gameObject().activeSelf());
  EXPECT_TRUE(Log().Contains("Card being dragged is hidden!"));
  // The static drag flags must be cleared too, since the card was hidden without the finger being
  // lifted.
  EXPECT_FALSE(Game::PlayerDraggingACard);
  EXPECT_FALSE(Game::PlayerCanDragTheCard);
}

TEST_F(ResultTest, RetryBeforeTheCountdownsEndDoesNothing) {
  Load(AIdifficulty::Easy);
  // The cards have landed but the countdown is still running, so the match is not yet in play when
  // Retry() is called.
  RunUntilOpeningCardsLanded();
  auto* before = &game();
  audio_->Clear();
  game().Retry();
  // A reload lands at the end of its frame, so after two frames a restart would have replaced the
  // game.
  RunFrame();
  RunFrame();
  EXPECT_EQ(&game(), before);
  // The refused call must not make a sound either.
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(ResultTest, HomeFromAFrozenPauseGivesTheTimeAndTheMusicBackAndLoadsTheHomeScene) {
  StartStillPlay();
  Tap("Table/Controls/PauseButton");
  ASSERT_EQ(platform::time::TimeScale(), 0.0f);
  // Forgets the volume changes made so far, so the raise found below can only come from leaving
  // through Home.
  audio_->Clear();
  Tap("Dialogs/PauseDialog/Home");
  // The time scale outlives the match, so leaving with it at 0 would carry the freeze over into
  // the home scene.
  EXPECT_EQ(platform::time::TimeScale(), 1.0f);
  EXPECT_EQ(Game::sceneState, Game::SceneState::HomeScene);
  EXPECT_EQ(Game::gameState, Game::GameState::PreGame);
  // The match is already gone at this point, one frame before the home scene is active, so game()
  // must not be used from here on.
  EXPECT_EQ(FenzoGame::Instance(), nullptr);
  RunFrame();
  EXPECT_EQ(engine_->ActiveSceneName(), "HomeScene");
  bool raised = false;
  for (auto& line : audio_->SourceLines()) raised = raised || line == "volume 1 0.75";
  EXPECT_TRUE(raised);
}

TEST_F(ResultTest, PlayAgainOnTheResultPanelStartsANewMatch) {
  StartStillPlay();
  LocalPlaysLastCard();
  // One second covers the transition of 0.75 s, so the panel is up and its button can be tapped.
  RunFor(1.0);
  auto* before = &game();
  Tap("Dialogs/GameOver/Content/PlayAgain");
  RunFrame();
  EXPECT_NE(&game(), before);
  EXPECT_EQ(Game::gameState, Game::GameState::PreGame);
  EXPECT_EQ(Game::sceneState, Game::SceneState::GameScene);
}

// Nobody can play and only the computer's draw pile is empty: the free drop and the prompt.
TEST_F(ResultTest, TheExtraCardPromptCountsDownAfterTwoSilentSecondsThenTheComputerAddsACard) {
  Load(AIdifficulty::Medium);
  RunUntilOpeningCardsLanded();
  SetTop(0, MakeCard("Red Five Moon"));
  SetTop(1, MakeCard("Red Four Veg"));
  // Two cards and no draw pile: the computer cannot draw a fitting card, and as it holds more than
  // one the stalemate is not a draw.
  SetCards(computer(), MakeCards({"Blue One Star", "Green Two Drop"}), {});
  // None of these matches the red tops in colour, number or shape, so the local player is stuck as
  // well.
  SetCards(local(), MakeCards({"Grey One Triangle", "Brown Two Star", "Blue Three Drop"}),
           local().drawPile());
  const double play = RunUntilInGame();
  RunUntil(play + 1.0);  // the computer's first search: nobody can play
  // The request must sound once, and the times below are measured from that sound.
  ASSERT_EQ(TimesOf("ExtraCardRequest").size(), 1u);
  const double start = TimesOf("ExtraCardRequest")[0];
  EXPECT_TRUE(Game::pause);
  EXPECT_FALSE(Game::PlayerCanDragTheCard);

  auto number = [&] { return Text("Overlay/ExtraCardCountdown/Number"); };
  // Stops one frame short of the two seconds, where the countdown must still be hidden.
  RunUntil(start + 2.0 - kFrame);
  EXPECT_FALSE(Shown("Overlay/ExtraCardCountdown"));
  std::vector<std::pair<double, std::string>> shown;
  std::string last;
  double hidden = -1;
  RunUntil(
      [&] {
        // Records a number once, when it first appears, with the seconds passed since the request.
        if (Shown("Overlay/ExtraCardCountdown") && number() != last) {
          last = number();
          shown.emplace_back(Now() - start, last);
        }
        // Without the check for a number already seen, the silent wait before the countdown would
        // be taken for its end.
        if (!shown.empty() && !Shown("Overlay/ExtraCardCountdown") && hidden < 0) hidden = Now();
        return hidden >= 0;
      },
      8.0);
  // Ends the test if the count is off, because the loop below reads four entries.
  ASSERT_EQ(shown.size(), 4u);
  const char* expected[] = {"3", "2", "1", "Go"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].second, expected[i]);
    // The steps are due one second apart: "3" at 2.0 s, "2" at 3.0 s, "1" at 4.0 s and "Go" at 5.0
    // s, with the overlay gone at 6.0 s.
    EXPECT_NEAR(shown[i].first, 2.0 + static_cast<double>(i), 5 * kFrame) << expected[i];
  }
  EXPECT_NEAR(hidden - start, 6.0, 5 * kFrame);
  // Dragging is given back when the countdown ends, while the pause flag stays up until a card has
  // been placed.
  EXPECT_TRUE(Game::PlayerCanDragTheCard);
  EXPECT_EQ(Game::pause, true) << "nobody has placed a card yet";
  const auto pileBefore = game().centerPile(1).size();
  // Remembered before the computer moves, because the card is no longer in the hand afterwards.
  const Fenzo::CardPtr extra = computer().hand().back();
  RunFor(1.0 + kFrame);
  EXPECT_EQ(game().centerPile(1).size(), pileBefore + 1);
  EXPECT_EQ(game().GetTopCardFromCenterPile(1), extra) << "the computer's newest hand card";
  // The hand goes from two cards to one and stays there, as the empty draw pile has nothing to
  // refill it with.
  EXPECT_EQ(computer().hand().size(), 1u);
  for (auto& view : seat(1).hand()) {
    EXPECT_NE(view->card(), extra) << "its view left the hand list with it";
  }
}

}  // namespace
