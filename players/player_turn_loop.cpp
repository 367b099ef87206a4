// The computer opponent's timed turn loop: wait, look for the first hand card that fits a
// center pile, play it, refill and start over, at the pace of the difficulty.

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "players/player.h"

namespace Fenzo {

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
    // A cancelled wait (or any other failure) ends the loop silently.
  }
}

platform::Task<> Player::TryThrowCardToCenterPile(AIdifficulty difficulty,
                                                  platform::CancellationToken token) {
  auto self = KeepAlive();
  _droppingCard = true;
  const float s = Game::GetAIDifficultySpeed(difficulty);
  co_await platform::Delay(s, token);  // thinking

  PlayableCard play = CanPlayCardsInHand();
  if (play.found) {
    MoveCardToCenterPile(play.centerPileIndex, play.card);
    onValidAIMove.Raise(play.card, play.centerPileIndex);
    co_await platform::Delay(s * 0.5f, token);
    DrawCardToHand();
    if (_hand.empty()) {
      if (auto* game = FenzoGame::Instance()) game->GameOver(*this);
    }
    co_await platform::Delay(s, token);
    PlayAITurn(difficulty, token);
    co_return;
  }

  platform::log::Write(" CanPlayCardsInHand(): " +
                       platform::log::ToLogText(CanPlayCardsInHand().found));
  auto* game = FenzoGame::Instance();
  if (!game) co_return;
  if (!game->CheckIfAnyOfPlayersCanPlay()) {
    game->DrawAnExtraCardAndContinue();
    co_return;
  }
  co_await platform::Delay(s, token);
  PlayAITurn(difficulty, token);
}

}  // namespace Fenzo
