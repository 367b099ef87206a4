// The game-wide constants and the process-wide state that outlives scene changes.

#include <gtest/gtest.h>

#include "core/game.h"
#include "platform/log.h"
#include "support/match_fixture.h"

namespace {

using Fenzo::AIdifficulty;
using Fenzo::Game;
using GameState = Game::GameState;

TEST(GameStateTest, ProcessStartValues) {
  Game::ResetForTests();
  EXPECT_FALSE(Game::FreshLaunch || Game::FlashShown || Game::ProfileCreated ||
               Game::PlayerDraggingACard || Game::PlayerCanDragTheCard || Game::pause ||
               Game::MusicPlaying || Game::adsRemoved || Game::useAdaptiveBanner);
  EXPECT_TRUE(Game::showInterstial);
  EXPECT_TRUE(Game::showBanner);
  EXPECT_EQ(Game::gameState, GameState::PreGame);
  EXPECT_EQ(Game::sceneState, Game::SceneState::HomeScene);
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Easy);
  EXPECT_EQ(Game::AIAvatar, nullptr);
}

TEST(GameStateTest, ComputerPaceByDifficulty) {
  const struct {
    int difficulty;
    float seconds;
  } cases[] = {{0, 1.5f}, {1, 1.0f}, {2, 0.5f}, {3, -1.0f}, {-1, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    EXPECT_EQ(Game::GetAIDifficultySpeed(static_cast<AIdifficulty>(c.difficulty)), c.seconds);
  }
}

TEST(GameStateTest, OnlyInGameIsInGameAndOnlyPostGameIsOver) {
  const GameState all[] = {GameState::PreGame, GameState::InGame, GameState::Pause,
                           GameState::PostGame};
  for (GameState state : all) {
    SCOPED_TRACE(Fenzo::ToString(state));
    Game::gameState = state;
    EXPECT_EQ(Game::IsInGame(), state == GameState::InGame);
    EXPECT_EQ(Game::IsGameOver(), state == GameState::PostGame);
  }
  Game::ResetForTests();
}

TEST(GameStateTest, DisableDebugLogSetsTheSwitchToItsFirstArgument) {
  Game::DisableDebugLog(true, false);
  EXPECT_TRUE(platform::log::Enabled());
  Game::DisableDebugLog(false, true);
  EXPECT_FALSE(platform::log::Enabled());
  platform::log::SetEnabled(true);
}

class GameStateAcrossMatchesTest : public test_support::MatchFixture {};

// Regression: a free drop left over from one match let the next match's first placement
// through whatever the cards. The flag itself survives the scene change, as all of Game does;
// the new match withdraws it when it is set up. The difficulty carries over.
TEST_F(GameStateAcrossMatchesTest, FreeDropLeftOverIsWithdrawnByTheNextMatch) {
  LoadMatch();
  RunUntilOpeningCardsLanded();
  auto firstMatch = Fenzo::FenzoGame::instance.weak();
  Game::pause = true;
  Game::AIdifficulty = AIdifficulty::Hard;

  engine_->ReloadScene();
  RunFrame();  // the old match goes at the end of this frame
  RunFrame();  // the new one is set up
  ASSERT_TRUE(firstMatch.expired());
  ASSERT_NE(game().deck(), nullptr);
  EXPECT_FALSE(Game::pause);
  EXPECT_EQ(Game::AIdifficulty, AIdifficulty::Hard);

  RunUntilOpeningCardsLanded();
  local().hand() = test_support::MakeCards({"Red Two Star"});
  SetTop(0, test_support::MakeCard("Blue Five Moon"));
  SetTop(1, test_support::MakeCard("Blue Five Moon"));
  EXPECT_FALSE(local().CanPlay());
}

}  // namespace
