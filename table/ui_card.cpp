#include "table/ui_card.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/fenzo_game.h"
#include "core/game.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "table/sound_manager.h"

namespace Fenzo {
namespace {

template <typename Play>
void WithSound(Play play) {
  if (auto* sound = SoundManager::Instance()) play(*sound);
}

}  // namespace

glm::vec2 AnchoredPosition(platform::SceneObject& object) {
  return object.transform().EnsureRect().anchoredPosition;
}

void SetAnchoredPosition(platform::SceneObject& object, glm::vec2 pos) {
  object.transform().EnsureRect().anchoredPosition = pos;
}

void UICard::PrepareCard(CardPtr card, const CardsData& cardsData) {
  _canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  _myRect = &gameObject();
  _card = std::move(card);
  const CardsData::CardAssets& art = cardsData.cardAssets();
  const platform::Color tint = art.GetColor(_card->cardColor());
  auto picture = [](const std::string& name) {
    return name.empty() ? platform::ui::SpriteRef() : platform::ui::LoadSprite(name);
  };
  auto paint = [&](platform::ui::Image& image, const platform::ui::SpriteRef& sprite) {
    image.SetSprite(sprite);
    image.SetColor(tint);
  };
  // Looked up once for all of the card's symbols (a match prepares sixty cards), and only
  // when it has one.
  std::optional<platform::ui::SpriteRef> symbol;
  for (auto& image : _sprites) {
    if (!image) continue;
    if (!symbol) symbol = picture(art.GetSprite(_card->cardShape()));
    paint(*image, *symbol);
  }
  if (auto* mark = _colorMark.get()) paint(*mark, picture(art.GetColorMark(_card->cardColor())));
}

void UICard::SetPosition(glm::vec2 pos) {
  SetAnchoredPosition(*_myRect, pos);
}

void UICard::ReparentAndRePosition(platform::SceneObject& parentRect, glm::vec2 pos) {
  _myRect->SetParent(&parentRect, true);
  SetPosition(pos);
}

void UICard::ReparentAndTweenPosition(platform::SceneObject& parentRect, glm::vec2 tweenTo,
                                      float time, std::function<void()> onComplete,
                                      std::function<void()> onStart, platform::Ease ease) {
  _myRect->SetParent(&parentRect, true);
  const glm::vec2 from = AnchoredPosition(*_myRect);
  platform::SceneObject* moved = _myRect;
  platform::TweenRunner::Current().Value(
      *_myRect, from, tweenTo, time,
      {.onStart = std::move(onStart),
       .onUpdate = [moved](const glm::vec2& pos) { SetAnchoredPosition(*moved, pos); },
       .onComplete = std::move(onComplete)},
      ease);
}

void UICard::SetScale(glm::vec2 scale) {
  _myRect->transform().localScale = glm::vec3(scale.x, scale.y, 0.0f);
}

void UICard::SetFaceUp() {
  if (auto* back = _cardBack.get()) back->gameObject().SetActive(false);
}

void UICard::SetFaceDown() {
  if (auto* back = _cardBack.get()) back->gameObject().SetActive(true);
}

void UICard::SetFlip(platform::SceneObject& target, float time) {
  auto& tweens = platform::TweenRunner::Current();
  platform::SceneObject* flipped = &target;
  tweens.ScaleX(target, 0.0f, time,
                {.onStart = {}, .onUpdate = {}, .onComplete = [this, flipped, time] {
                   auto* back = _cardBack.get();
                   if (back && back->gameObject().activeSelf()) {
                     SetFaceUp();
                   } else {
                     SetFaceDown();
                   }
                   platform::TweenRunner::Current().ScaleX(*flipped,
                                                           flipped->transform().localScale.y, time);
                 }});
}

void UICard::ToggleInteractive(bool enable) {
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(enable);
}

void UICard::OnBeginDrag(platform::ui::PointerEventData& eventData) {
  // A card picked up mid-shake is picked up at rest: the lift and the slot start from there.
  if (_myRect) _motion.Stop(_myRect->transform());
  if (!Game::IsInGame()) {
    Game::PlayerCanDragTheCard = false;
    return;
  }
  if (_card->ownerID() == 1) return;
  platform::SceneObject* dragged = eventData.pointerDrag.get();
  if (!dragged) return;
  FenzoGame* game = FenzoGame::Instance();
  if (game) {
    game->CardBeingDragged =
        platform::Ref<UICard>(std::static_pointer_cast<UICard>(shared_from_this()));
  }
  Game::PlayerCanDragTheCard = true;
  ToggleInteractive(false);
  _previousDragPosition = AnchoredPosition(*dragged);
  if (game) {
    // The local player's refill card flies to the place the played card came from.
    if (SeatView* localView = game->GetLocalPlayerUI()) {
      localView->CacheLastDragBeginPos(_previousDragPosition);
    }
  }
  _handParent = dragged->parent()
                    ? platform::Ref<platform::SceneObject>(dragged->parent()->shared_from_this())
                    : platform::Ref<platform::SceneObject>();
  WithSound([](SoundManager& sound) { sound.PlayCardSlidingSound(); });
}

void UICard::OnDrag(platform::ui::PointerEventData& eventData) {
  if (!Game::IsInGame() || _card->ownerID() == 1 || !Game::PlayerCanDragTheCard) return;
  Game::PlayerDraggingACard = true;
  ToggleInteractive(false);
  FenzoGame* game = FenzoGame::Instance();
  platform::SceneObject* root = game ? game->canvasRoot() : nullptr;
  if (!root) return;
  // Last child of the root: drawn above the piles and every other card. From the drag's second
  // move on it is there already, and is only placed again.
  if (_myRect->parent() != root) _myRect->SetParent(root, true);
  _myRect->SetAsLastSibling();
  SetPosition(game->ScreenPointToLocalPointInRectangle(eventData.position, root));
}

void UICard::OnEndDrag(platform::ui::PointerEventData& eventData) {
  if (!Game::PlayerDraggingACard) return;
  Game::PlayerDraggingACard = false;
  ReturnToHand(eventData);
  ToggleInteractive(true);
  if (FenzoGame* game = FenzoGame::Instance()) game->CardBeingDragged = nullptr;
}

void UICard::ResetCardPosition(platform::ui::PointerEventData& eventData) {
  WithSound([](SoundManager& sound) { sound.PlayWrongCardDropSound(); });
  ReturnToHand(eventData);
  ToggleInteractive(true);
  if (Game::IsInGame() && _myRect) StartMotion(CardMotion::Kind::Shake);
}

void UICard::Settle() {
  if (Game::IsInGame() && _myRect) StartMotion(CardMotion::Kind::Settle);
}

void UICard::StartMotion(CardMotion::Kind kind) {
  _motion.Start(kind, _myRect->transform());
  ResumeUpdates();
  // This frame's own update, when it is still to come, takes this frame's step.
  _steppedThrough = std::max(_steppedThrough, platform::time::FrameCount() - 1);
}

int64_t UICard::UpdateIdleUntil() const {
  if (!_motion.running()) return kUpdateFollowsState;
  const auto* engine = platform::Engine::CurrentOrNull();
  return engine && engine->SkipsIdleFrames() ? kUpdateFollowsState : 0;
}

void UICard::Update() {
  const platform::Engine& engine = platform::Engine::Current();
  const int64_t frame = engine.Time().frameCount;
  const int64_t steppedThrough = std::exchange(_steppedThrough, frame);
  // At rest, the card waits for its next motion (StartMotion), which resumes its updates.
  // Until then its frames take no step; the frames that ran meanwhile are caught up as zero
  // steps, which move nothing.
  if (!_motion.running()) {
    PauseUpdates();
    return;
  }
  if (!_myRect) return;
  // A pause or the end of the match leaves the card at rest, not frozen halfway.
  if (!Game::IsInGame()) {
    _motion.Stop(_myRect->transform());
    return;
  }
  // Every frame since the last update was skipped (a frame that ran would have updated); each
  // takes its step as it would have, in the same float seconds.
  for (int64_t skipped = steppedThrough + 1; skipped < frame; ++skipped) {
    _motion.Advance(
        static_cast<float>(platform::NanosToSeconds(engine.SkippedFrameDeltaNanos(skipped))),
        _myRect->transform());
  }
  _motion.Advance(platform::time::DeltaTime(), _myRect->transform());
}

void UICard::OnDisable() {
  if (_myRect) _motion.Stop(_myRect->transform());
}

void UICard::ReturnToHand(platform::ui::PointerEventData& eventData) {
  platform::SceneObject* dragged = eventData.pointerDrag.get();
  platform::SceneObject* hand = _handParent.get();
  if (!dragged || !hand) return;
  dragged->SetParent(hand, true);
  SetAnchoredPosition(*dragged, _previousDragPosition);
}

}  // namespace Fenzo
