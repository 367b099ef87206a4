#pragma once
// What the match asks of a seat's view: bind to its player (and from then on answer the
// player's events, handing control back through the player's flags), show the remaining
// cards, and remember where the local player's last drag began.

#include <glm/vec2.hpp>
#include <memory>

#include "core/card.h"
#include "platform/component.h"

namespace Fenzo {

class Player;

class SeatView : public platform::Component {
 public:
  virtual void PreparePlayer(std::shared_ptr<Player> player) = 0;
  virtual void UpdatePlayerStats() = 0;
  virtual void CacheLastDragBeginPos(glm::vec2 pos) = 0;
  // The local player's card was played onto a pile by a drop: its view leaves the hand list.
  virtual void ForgetPlayedCard(const CardPtr& card) = 0;
};

}  // namespace Fenzo
