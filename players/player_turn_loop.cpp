// The computer opponent's timed turn loop: wait, look for the first hand card that fits a
// center pile, play it, refill and start over, at the pace of the difficulty.

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "players/player.h"
#include "players/player_pace.h"

namespace Fenzo {

float Player::LoopPace(AIdifficulty difficulty) {
  const float pace = Game::GetAIDifficultySpeed(difficulty);
  if (pace > 0.0f) return pace;
  // Without a positive pace the loop would call itself without ever waiting.
  if (!_unknownPaceReported) {
    _unknownPaceReported = true;
    platform::log::Format("Unknown difficulty {0}: the computer plays at the Easy pace",
                          static_cast<int>(difficulty));
  }
  return Game::GetAIDifficultySpeed(AIdifficulty::Easy);
}

void Player::StartPlaying() {
  if (!_isAI) return;
  if (auto token = TurnToken()) PlayAITurn(Game::AIdifficulty, *token);
}

void Player::ResumeGame() {
  platform::log::Write("Resuming AI's turn");
  CancelAllTasks();
  _cancelPlayerTurnToken.emplace();
  PlayAITurn(Game::AIdifficulty, _cancelPlayerTurnToken->Token());
}

platform::Task<> Player::PlayAITurn(AIdifficulty difficulty, platform::CancellationToken token) {
  auto self = KeepAlive();
  try {
    if (Game::gameState == Game::GameState::InGame) {
      co_await TryThrowCardToCenterPile(difficulty, token);
    } else if (Game::gameState == Game::GameState::Pause) {
      CancelAllTasks();
    }
  } catch (...) {
    // A cancelled wait ends the loop silently; any other failure ends it too, in the log.
    platform::LogFailureUnlessCancelled(std::current_exception(), "The computer's turn");
  }
}

platform::Task<> Player::TryThrowCardToCenterPile(AIdifficulty difficulty,
                                                  platform::CancellationToken token) {
  auto self = KeepAlive();
  _droppingCard = true;
  const float s = LoopPace(difficulty);
  co_await platform::Delay(s, token);  // thinking

  FenzoGame* game = _match.get();
  PlayableCard play = CanPlayCardsInHand();
  if (play.found) {
    MoveCardToCenterPile(play.centerPileIndex, play.card);
    onValidAIMove.Raise(play.card, play.centerPileIndex);
    co_await platform::Delay(s * player_pace::kRefillShareOfPace, token);
    if (FenzoGame* match = _match.get()) match->RefillAndCheckForGameOver(*this);
    co_await platform::Delay(s, token);
    PlayAITurn(difficulty, token);
    co_return;
  }

  platform::log::Write(" CanPlayCardsInHand(): " +
                       platform::log::ToLogText(CanPlayCardsInHand().found));
  if (!game) co_return;
  if (game->DrawExtraCardsIfNobodyCanPlay()) co_return;
  co_await platform::Delay(s, token);
  PlayAITurn(difficulty, token);
}

}  // namespace Fenzo
