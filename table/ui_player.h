#pragma once
// The table view of one seat: the face-down draw pile, the hand of up to three face-up cards,
// the participant's name, avatar and remaining-card count. It mirrors its Player and animates
// every move the player announces; each landing hands control back through the player's
// flags (CardsDelivered, DroppingCard, GettingExtraCard), on which the countdown, the
// stalemate handling and the pause wait. It decides nothing about the game.
//
// Card views are found again by the card they show, never by position. Of the draw pile's
// views only the top one is shown.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "core/seat_view.h"
#include "home/profiel_pictures.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "players/player.h"
#include "table/table_pace.h"
#include "table/ui_card.h"

namespace Fenzo {

using CardViews = std::vector<platform::Ref<UICard>>;

// Where the first hand slot lies in a hand rectangle: x0 = -|a - w/2|, with a its anchored x
// and w the horizontal part of its size delta. Slot k is at (x0 + CARDOFFSET * k, 0).
float HandSlotX0(const platform::ui::RectLayout& handRect);

class UIPlayer : public SeatView {
 public:
  static constexpr float CARDOFFSET = 115.0f;
  // Most flights last the last frame's duration times this.
  static constexpr float CARDTWEENSPEED = table_pace::kCardFlightFrames;
  static constexpr float DEALDURATION = table_pace::kDealSeconds;
  static inline const glm::vec2 CARDSCALE{0.45f, 0.45f};
  static inline const glm::vec2 CARDSCALE_SMALL{0.35f, 0.35f};

  static void DeclareFields(platform::Fields<UIPlayer>& f);

  // Binds the view to `player` (whose draw pile is dealt) and builds the draw pile's views;
  // from then on the view answers the player's moves.
  void PreparePlayer(std::shared_ptr<Player> player) override;
  void CreateDrawPile();
  // Shows the last view of `drawPile`, if any.
  static void setTopCardActive(const CardViews& drawPile);
  void UpdatePlayerStats() override;
  void CacheLastDragBeginPos(glm::vec2 pos) override { _lastDroppedCardPos = pos; }
  void ForgetPlayedCard(const CardPtr& card) override;

  Player* player() const { return _player.get(); }
  platform::SceneObject* handParent() const { return _handParent.get(); }
  const CardViews& drawPile() const { return _drawPile; }
  const CardViews& hand() const { return _hand; }
  glm::vec2 lastDroppedCardPos() const { return _lastDroppedCardPos; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnDrawThreeCardsToHand(const CardList& cards);
  void OnDrawCardToHand(const CardPtr& card);
  void OnDrawCardToCenterPile(const CardPtr& card);
  void OnDrawCardFromHandToCenterPile(const CardPtr& card);
  void OnValidAIMove(const CardPtr& droppedCard, int32_t centerPileId);

  // The last frame's duration times CARDTWEENSPEED.
  static float FrameBasedDuration();
  // Turns the view upright on screen over the frame-based duration.
  static void StartRotationTween(UICard& view);
  // The computer's views: world rotation negated once under their new parent.
  void ApplyOpponentMirror(UICard& view) const;
  static platform::SceneObject* CenterPileRect(int32_t id);
  // Keeps this view reachable from landings that may come after it is gone.
  platform::Ref<UIPlayer> Self();

  std::shared_ptr<Player> _player;
  platform::Ref<platform::ui::Image> _PlayerPicture;
  platform::Ref<platform::ui::Image> _AIPicture;
  platform::Ref<platform::TextLabel> _playerNameLabel;
  platform::Ref<platform::TextLabel> _scoreLabel;
  CardViews _drawPile;
  CardViews _hand;
  platform::Ref<platform::SceneObject> _drawPileParent;
  platform::Ref<platform::SceneObject> _handParent;
  // Stands in for the avatar catalogue: the local player's avatars by picture index.
  std::shared_ptr<const ProfielPictures> _profilePictures;
  // Decoration only: a few card edges under the draw pile's top card, fewer as it shrinks.
  std::vector<platform::Ref<platform::SceneObject>> _pileEdges;
  size_t _edgesShownFor = static_cast<size_t>(-1);
  glm::vec2 _lastDroppedCardPos{0.0f};

  struct Subscriptions {
    uint64_t threeCards = 0, toHand = 0, toCenter = 0, handToCenter = 0, aiMove = 0;
  } _subscriptions;
};

}  // namespace Fenzo
