#pragma once
// The view of one card: painted from the catalogue's art, placed, scaled, turned and glided by
// the seat views, and dragged by the local player from the hand onto a center pile. Made from
// one of the five card templates (assets/templates/card_<count>.json), whose symbol images
// (`_sprites`), colour mark (`_colorMark`) and back (`_cardBack`) are wired in the template;
// PrepareCard must run before anything else.
//
// A drag only moves the card during a match, and only the local player's cards: the drop
// target under the pointer settles it (played or refused) before the end of the drag, which
// returns the card to its place in the hand when nothing did.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "core/card.h"
#include "core/cards_data.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "table/card_motion.h"

namespace Fenzo {

class UICard : public platform::Component,
               public platform::ui::IPointerDownHandler,
               public platform::ui::IPointerClickHandler,
               public platform::ui::IBeginDragHandler,
               public platform::ui::IDragHandler,
               public platform::ui::IEndDragHandler {
 public:
  static void DeclareFields(platform::Fields<UICard>& f) {
    f.Add("_sprites", &UICard::_sprites)
        .Add("_colorMark", &UICard::_colorMark)
        .Add("_cardBack", &UICard::_cardBack);
  }

  // Binds the view to `card`: every symbol image shows the card's shape in its colour, and the
  // colour mark the colour's own mark, tinted alike.
  void PrepareCard(CardPtr card, const CardsData& cardsData);

  void SetPosition(glm::vec2 pos);
  // Into `parentRect`, keeping the place on screen, then to `pos` there.
  void ReparentAndRePosition(platform::SceneObject& parentRect, glm::vec2 pos);
  // Into `parentRect`, keeping the place on screen, then a glide from there to `tweenTo`.
  void ReparentAndTweenPosition(platform::SceneObject& parentRect, glm::vec2 tweenTo, float time,
                                std::function<void()> onComplete = {},
                                std::function<void()> onStart = {},
                                platform::Ease ease = platform::Ease::Linear);
  void SetScale(glm::vec2 scale);
  void SetFaceUp();
  void SetFaceDown();
  // Turns `target` over: its width shrinks to nothing, the card turns, the width comes back;
  // 2 x `time` in all.
  void SetFlip(platform::SceneObject& target, float time);
  // Whether the card catches pointer events.
  void ToggleInteractive(bool enable);

  void OnPointerDown(platform::ui::PointerEventData&) override {}
  void OnPointerClick(platform::ui::PointerEventData&) override {}
  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;
  // A refused drop: back to where the drag began, with the wrong-drop sound, and a shake there.
  void ResetCardPosition(platform::ui::PointerEventData& eventData);
  // A played card that has reached its pile settles onto it (card_motion.h); only during a match.
  void Settle();
  // The visual answer running now, if any (a drag or the end of play puts it to rest at once).
  CardMotion::Kind motion() const { return _motion.kind(); }

  // A card at rest only moves when touched. A settle or a shake moves it every frame that is
  // drawn; where nothing is drawn, the next update catches up the frames skipped meanwhile.
  int64_t UpdateIdleUntil() const override;

  const CardPtr& card() const { return _card; }
  platform::SceneObject* rect() const { return _myRect; }
  platform::SceneObject* handParent() const { return _handParent.get(); }
  glm::vec2 previousDragPosition() const { return _previousDragPosition; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // The dragged object back into the hand container, at the place its drag began.
  void ReturnToHand(platform::ui::PointerEventData& eventData);
  void StartMotion(CardMotion::Kind kind);

  CardPtr _card;
  std::vector<platform::Ref<platform::ui::Image>> _sprites;
  platform::Ref<platform::ui::Image> _colorMark;
  platform::Ref<platform::ui::Image> _cardBack;
  platform::ui::CanvasGroup* _canvasGroup = nullptr;
  platform::SceneObject* _myRect = nullptr;
  platform::Ref<platform::SceneObject> _handParent;
  glm::vec2 _previousDragPosition{0.0f};
  CardMotion _motion;
  // The last frame (by count) whose step the motion has taken.
  int64_t _steppedThrough = 0;
};

// The anchored position of an interface object (its rectangle is made when it has none).
glm::vec2 AnchoredPosition(platform::SceneObject& object);
void SetAnchoredPosition(platform::SceneObject& object, glm::vec2 pos);

}  // namespace Fenzo
