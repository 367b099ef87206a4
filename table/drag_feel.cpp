#include "table/drag_feel.h"

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_camera.h"
#include "table/ui_card.h"

namespace Fenzo {

void DragFeel::Update() {
  FenzoGame* game = FenzoGame::Instance();
  UICard* dragged = game ? game->CardBeingDragged.get() : nullptr;
  // Only a card that follows the finger is lifted: a drag the match refuses stays flat.
  if (!dragged || !Game::PlayerDraggingACard || !Game::PlayerCanDragTheCard) dragged = nullptr;
  if (dragged != _lifted.get()) {
    Drop();
    if (dragged) Lift(*dragged);
  }
  // Lifted now: the card dragged, if any.
  if (dragged) {
    FollowCard(*dragged);
    ShowTarget(*dragged);
  }
}

void DragFeel::Lift(UICard& card) {
  _lifted = platform::Ref<UICard>(std::static_pointer_cast<UICard>(card.shared_from_this()));
  platform::Transform& transform = card.rect()->transform();
  _restScale = transform.localScale;
  transform.localScale =
      glm::vec3(_restScale.x * LIFTSCALE, _restScale.y * LIFTSCALE, _restScale.z);
}

void DragFeel::Drop() {
  if (UICard* card = _lifted.get()) card->rect()->transform().localScale = _restScale;
  _lifted = nullptr;
  if (auto* shadow = _shadow.get()) shadow->SetActive(false);
  for (auto& look : _targetLooks) {
    if (auto* object = look.get()) object->SetActive(false);
  }
}

void DragFeel::FollowCard(const UICard& card) {
  platform::SceneObject* shadow = _shadow.get();
  platform::SceneObject* cardObject = card.rect();
  if (!shadow || !cardObject->parent()) return;
  // Under the card, in the same parent, a little below and to the right.
  if (shadow->parent() != cardObject->parent()) shadow->SetParent(cardObject->parent(), false);
  // The dragged card is its parent's last child already; the shadow goes right under it
  // (where it stays from the drag's second frame on).
  const auto& siblings = cardObject->parent()->children();
  const size_t count = siblings.size();
  if (count < 2 || siblings[count - 1] != cardObject || siblings[count - 2] != shadow) {
    shadow->SetAsLastSibling();
    cardObject->SetAsLastSibling();
  }
  auto& rect = shadow->transform().EnsureRect();
  const auto& cardRect = cardObject->transform().EnsureRect();
  rect.anchorMin = cardRect.anchorMin;
  rect.anchorMax = cardRect.anchorMax;
  rect.pivot = cardRect.pivot;
  rect.sizeDelta = cardRect.sizeDelta;
  rect.anchoredPosition = cardRect.anchoredPosition + SHADOWOFFSET;
  shadow->transform().localScale = cardObject->transform().localScale;
  shadow->transform().localRotation = cardObject->transform().localRotation;
  shadow->SetActive(true);
}

void DragFeel::ShowTarget(const UICard& card) {
  FenzoGame* game = FenzoGame::Instance();
  if (!game) return;
  const glm::vec2 at =
      platform::ui::LocalPointToScreenPoint(*card.rect(), glm::vec2(0.0f), nullptr);
  for (size_t pile = 0; pile < _targetLooks.size(); ++pile) {
    platform::SceneObject* look = _targetLooks[pile].get();
    const platform::SceneObject* rect = game->GetCenterPileRect(static_cast<int32_t>(pile));
    if (!look || !rect) continue;
    const glm::vec2 local = game->ScreenPointToLocalPointInRectangle(at, rect);
    const glm::vec2 half =
        rect->transform().rect ? rect->transform().rect->sizeDelta * 0.5f : glm::vec2(0.0f);
    look->SetActive(std::abs(local.x) <= half.x && std::abs(local.y) <= half.y);
  }
}

}  // namespace Fenzo
