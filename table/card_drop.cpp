#include "table/card_drop.h"

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "players/player.h"
#include "table/table_pace.h"
#include "table/ui_card.h"

namespace Fenzo {

void CardDrop::OnDrop(platform::ui::PointerEventData& eventData) {
  platform::SceneObject* dragged = eventData.pointerDrag.get();
  UICard* view = dragged ? dragged->GetComponent<UICard>() : nullptr;
  FenzoGame* game = FenzoGame::Instance();
  if (!view || !view->card() || !game) return;
  CardPtr card = view->card();
  Player* owner = game->GetPlayer(card->ownerID());

  if (!Game::IsInGame() || !Game::PlayerCanDragTheCard || !owner || owner->isAI()) return;
  Game::PlayerDraggingACard = false;
  game->CardBeingDragged = nullptr;
  if (!eventData.pointerDrag || dragged->destroyRequested()) return;

  CardPtr top = game->GetTopCardFromCenterPile(_id);
  if (!top) return;
  if (!top->CanDropOnThisCard(*card)) {
    view->ResetCardPosition(eventData);
    return;
  }

  // Eased in, and settled once there; both are drawing only, the model moves on at once.
  view->ReparentAndTweenPosition(
      *_myRect, glm::vec2(0.0f), platform::time::DeltaTime() * table_pace::kDropGlideFrames,
      [view] { view->Settle(); }, {}, platform::Ease::OutQuad);
  dragged->SetAsLastSibling();  // on top of the pile
  view->ToggleInteractive(false);

  owner->MoveCardToCenterPile(_id, card);
  const auto& views = game->uiPlayers();
  const auto seat = static_cast<size_t>(card->ownerID());
  if (seat < views.size() && views[seat]) {
    // The view now lies on the pile: the seat's hand list must not keep it.
    views[seat]->ForgetPlayedCard(card);
    views[seat]->UpdatePlayerStats();
  }
  if (game->RefillAndCheckForGameOver(*owner)) return;
  // The local player's own hand is asked first: the shared check only when it has nothing.
  if (!owner->CanPlay()) game->DrawExtraCardsIfNobodyCanPlay();
}

}  // namespace Fenzo
