#pragma once
// A seat view without pictures, for headless runs and tests of the match: it answers every
// card move of its player as the table view does, landing each card after the same flight
// time, and hands control back through the player's flags.

#include <memory>

#include "core/seat_view.h"
#include "players/player.h"

namespace Fenzo {

class HeadlessSeatView : public SeatView {
 public:
  static constexpr float DEALFLIGHT = 0.5f;
  static constexpr float CARDTWEENSPEED = 10.0f;  // flights last this many frames

  void PreparePlayer(std::shared_ptr<Player> player) override;
  void UpdatePlayerStats() override;
  void CacheLastDragBeginPos(glm::vec2) override {}

  Player* player() const { return _player.get(); }
  // What the remaining-card label would show.
  int shownRemainingCards() const { return _shownRemaining; }

 protected:
  void OnDestroy() override;

 private:
  platform::Sequence Land(float seconds, std::function<void()> onLanded);
  float FlightTime() const;
  void OnDrawThreeCardsToHand(const CardList& cards);
  void OnDrawCardToHand(const CardPtr& card);
  void OnDrawCardToCenterPile(const CardPtr& card);
  void OnDrawCardFromHandToCenterPile(const CardPtr& card);
  void OnValidAIMove(const CardPtr& card, int32_t centerPileId);

  std::shared_ptr<Player> _player;
  struct Subscriptions {
    uint64_t threeCards = 0, toHand = 0, toCenter = 0, handToCenter = 0, aiMove = 0;
  } _subscriptions;
  int _shownRemaining = 0;
};

}  // namespace Fenzo
