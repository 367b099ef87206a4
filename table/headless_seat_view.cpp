/*
 * Stands in for a seat's card views by answering the player's events with timed waits.
 * PreparePlayer subscribes the handlers; most of them start a Land sequence, whose callback then
 * refreshes the shown count or reports back to the player. OnDestroy undoes the subscriptions, and
 * does nothing if no player was ever set.
 */
#include "table/headless_seat_view.h"

#include "platform/log.h"
#include "platform/time.h"

namespace Fenzo {

void HeadlessSeatView::PreparePlayer(std::shared_ptr<Player> player) {
  _player = std::move(player);
  _shownRemaining = 0;
  // The handlers capture this view, so their ids are kept for OnDestroy to remove them.
  _subscriptions.threeCards =
      _player->onDrawThreeCardsToHand.Add([this](const CardList& c) { OnDrawThreeCardsToHand(c); });
  _subscriptions.toHand =
      _player->onDrawCardToHand.Add([this](const CardPtr& c) { OnDrawCardToHand(c); });
  _subscriptions.toCenter =
      _player->onDrawCardToCenterPile.Add([this](const CardPtr& c) { OnDrawCardToCenterPile(c); });
  _subscriptions.handToCenter = _player->onDrawCardFromHandToCenterPile.Add(
      [this](const CardPtr& c) { OnDrawCardFromHandToCenterPile(c); });
  if (_player->isAI()) {
    _subscriptions.aiMove = _player->onValidAIMove.Add(
        [this](const CardPtr& c, int32_t pile) { OnValidAIMove(c, pile); });
  }
}

void HeadlessSeatView::UpdatePlayerStats() {
  if (_player) _shownRemaining = _player->GetRemainingCards();
}

void HeadlessSeatView::OnDestroy() {
  if (!_player) return;
  _player->onDrawThreeCardsToHand.Remove(_subscriptions.threeCards);
  _player->onDrawCardToHand.Remove(_subscriptions.toHand);
  _player->onDrawCardToCenterPile.Remove(_subscriptions.toCenter);
  _player->onDrawCardFromHandToCenterPile.Remove(_subscriptions.handToCenter);
  _player->onValidAIMove.Remove(_subscriptions.aiMove);
  _player->CancelAllTasks();
}

float HeadlessSeatView::FlightTime() const {
  // Read once as the flight starts: at 0.02 s per frame it lasts 0.02 × 10 = 0.2 s, even if later
  // frames are slower.
  return platform::time::DeltaTime() * CARDTWEENSPEED;
}

// The callback is taken by value so that it lives in the coroutine across the wait; a reference to
// the caller's temporary would dangle.
platform::Sequence HeadlessSeatView::Land(float seconds, std::function<void()> onLanded) {
  co_await platform::WaitForSeconds{seconds};
  onLanded();
}

void HeadlessSeatView::OnDrawThreeCardsToHand(const CardList& cards) {
  // One landing per card, all after the same wait; an empty list starts none.
  for (size_t i = 0; i < cards.size(); ++i) {
    StartSequence(Land(DEALFLIGHT, [this] { UpdatePlayerStats(); }));
  }
}

void HeadlessSeatView::OnDrawCardToHand(const CardPtr&) {
  StartSequence(Land(FlightTime(), [this] { _player->DroppingCard(false); }));
}

void HeadlessSeatView::OnDrawCardToCenterPile(const CardPtr&) {
  StartSequence(Land(FlightTime(), [this] {
    UpdatePlayerStats();
    platform::log::Write(_player->playerName() + "'s card delivered");
    _player->CardsDelivered(true);
    if (!_player->GettingExtraCard) return;
    // Cleared before ResumeGame, so the resumed play doesn't find the flag still set.
    _player->GettingExtraCard = false;
    platform::log::Write("!!!!Extra card drawn " + _player->playerName());
    if (_player->isAI()) _player->ResumeGame();
  }));
}

void HeadlessSeatView::OnDrawCardFromHandToCenterPile(const CardPtr&) {
  // Unlike a card drawn straight to the pile, this landing neither refreshes the count nor reports
  // a delivery.
  StartSequence(Land(FlightTime(), [this] {
    if (!_player->GettingExtraCard) return;
    _player->GettingExtraCard = false;
    platform::log::Write("!!!!Extra card drawn by " + _player->playerName());
    if (_player->isAI()) _player->ResumeGame();
  }));
}

void HeadlessSeatView::OnValidAIMove(const CardPtr&, int32_t) {
  UpdatePlayerStats();
}

}  // namespace Fenzo
