/*
 * Keeps one participant's draw pile and hand, drawing from the back of both lists, and carries out
 * their moves to the center piles. A move that raises an event does so after the lists have
 * changed, so its listeners see the finished state. Timed moves run through DelayedMove under the
 * turn token; once CancelAllTasks has dropped it, the opening and extra-card moves start nothing
 * until ResumeGame makes a new one.
 */
#include "players/player.h"

#include <algorithm>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/log.h"
#include "platform/realtime.h"
#include "players/player_pace.h"

namespace Fenzo {

// The cancellation source is built in place, so a new player can start timed moves without a
// ResumeGame first.
Player::Player(int32_t playerID, std::string playerName, PlayerType playerType, bool isAI,
               platform::Ref<FenzoGame> match)
    : _playerID(playerID),
      _playerName(std::move(playerName)),
      _playerType(playerType),
      _isAI(isAI),
      _match(std::move(match)),
      _cancelPlayerTurnToken(std::in_place) {}

std::shared_ptr<Player> Player::KeepAlive() {
  // Gives an empty pointer when no shared_ptr owns the player, where shared_from_this() would
  // throw.
  return weak_from_this().lock();
}

std::optional<platform::CancellationToken> Player::TurnToken() const {
  if (!_cancelPlayerTurnToken) return std::nullopt;
  return _cancelPlayerTurnToken->Token();
}

void Player::AddCardsToDrawPile(const CardList& cards) {
  _drawPile.insert(_drawPile.end(), cards.begin(), cards.end());
  for (const auto& card : cards) card->Setowner(_playerID);
}

void Player::StartPreGameMoves() {
  DrawThreeCardsToHand();
  if (auto token = TurnToken())
    DrawAndMoveCardToTheCenterPile(player_pace::kOpeningCardDelay, *token);
}

void Player::DrawThreeCardsToHand() {
  // The match deals 30 cards first; a smaller pile is a set-up fault and deals what it has.
  CardList drawn;
  for (int i = 0; i < 3 && !_drawPile.empty(); ++i) {
    // The back is the top: a pile ending in a, b, c puts c, b, a into the hand.
    drawn.push_back(_drawPile.back());
    _drawPile.pop_back();
  }
  _hand.insert(_hand.end(), drawn.begin(), drawn.end());
  onDrawThreeCardsToHand.Raise(drawn);
}

void Player::DrawCardToHand() {
  if (_drawPile.empty()) return;
  CardPtr card = _drawPile.back();
  _drawPile.pop_back();
  _hand.push_back(card);
  onDrawCardToHand.Raise(card);
}

// Raises no event: the turn loop raises onValidAIMove itself, and CardDrop updates the seat's
// view.
void Player::MoveCardToCenterPile(int32_t centerPileID, const CardPtr& card) {
  auto it = std::find(_hand.begin(), _hand.end(), card);
  if (it != _hand.end()) _hand.erase(it);
  if (auto* game = _match.get()) game->AddCardToCenterPile(centerPileID, card);
}

void Player::DrawAndMoveCardToTheCenterPile() {
  auto* game = _match.get();
  // Checked before the card is taken, so with the match gone it stays in the draw pile.
  if (_drawPile.empty() || !game) return;
  CardPtr card = _drawPile.back();
  game->AddCardToCenterPile(_playerID, card);
  _drawPile.pop_back();
  onDrawCardToCenterPile.Raise(card);
}

void Player::DrawAndMoveCardToTheCenterPile(float delay, platform::CancellationToken token) {
  // The cast picks the overload without arguments, which makes the move once the delay is over.
  DelayedMove(delay, std::move(token),
              static_cast<void (Player::*)()>(&Player::DrawAndMoveCardToTheCenterPile));
}

void Player::DrawCardFromHandToCenterPile() {
  if (_hand.empty()) {
    platform::log::Write(_playerName + " hand is empty");
    return;
  }
  auto* game = _match.get();
  if (!game) return;
  platform::log::Write(_playerName + " is drawing a card from hand to center pile");
  CardPtr card = _hand.back();
  game->AddCardToCenterPile(_playerID, card);
  _hand.pop_back();
  onDrawCardFromHandToCenterPile.Raise(card);
  // The turn loop ends when DrawExtraCardsIfNobodyCanPlay returns true, so the computer starts it
  // again here, or ends the match if this was its last hand card.
  if (!_isAI) return;
  if (!_hand.empty()) {
    StartPlaying();
    platform::log::Write("ai startPlaying..");
  } else {
    platform::log::Write("Game over");
    game->GameOver(*this);
  }
}

void Player::DrawCardFromHandToCenterPile(float delay, platform::CancellationToken token) {
  DelayedMove(delay, std::move(token),
              static_cast<void (Player::*)()>(&Player::DrawCardFromHandToCenterPile));
}

platform::Task<> Player::DelayedMove(float delay, platform::CancellationToken token,
                                     void (Player::*move)()) {
  // Callers drop the returned task, so the coroutine itself holds the player across the wait and
  // handles its own failures.
  auto self = KeepAlive();
  try {
    co_await platform::Delay(delay, token);
    (this->*move)();
  } catch (...) {
    // A cancelled delayed move ends without a trace; anything else is logged and ends it too.
    platform::LogFailureUnlessCancelled(std::current_exception(), "A delayed move");
  }
}

void Player::TryDrawCardFromDrawPileToCenterPile() {
  if (auto token = TurnToken())
    DrawAndMoveCardToTheCenterPile(player_pace::kExtraCardDelay, *token);
}

void Player::TryDrawCardFromHandToCenterPile() {
  if (!_isAI) return;  // the local player places such a card by dragging
  if (auto token = TurnToken()) DrawCardFromHandToCenterPile(player_pace::kExtraCardDelay, *token);
}

void Player::DrawAnExtraCardAndContinue() {
  TryDrawCardFromDrawPileToCenterPile();
}

Player::PlayableCard Player::CanPlayCardsInHand() {
  if (_hand.empty()) return {};
  auto* game = _match.get();
  if (!game) return {};
  // The pile outranks the card's age: if the older card fits only pile 1 and the newer one pile 0,
  // the newer one is returned.
  for (int32_t pile = 0; pile < 2; ++pile) {
    CardPtr top = game->GetTopCardFromCenterPile(pile);
    if (!top) continue;  // only before the opening cards have landed
    for (const auto& card : _hand) {
      if (top->CanDropOnThisCard(*card)) return {true, card, pile};
    }
  }
  return {};
}

bool Player::CanPlay() {
  // Kept for canPlay(), which repeats this answer without looking at the piles again.
  _canPlay = CanPlayCardsInHand().found;
  return _canPlay;
}

void Player::CancelAllTasks() {
  if (!_cancelPlayerTurnToken) return;
  // Cancelled before the reset, so waits already holding a token end; afterwards TurnToken() is
  // empty and a second call does nothing.
  _cancelPlayerTurnToken->Cancel();
  _cancelPlayerTurnToken.reset();
}

}  // namespace Fenzo
