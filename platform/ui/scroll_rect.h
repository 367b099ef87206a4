#pragma once
// A scrolled panel: content larger than its viewport, moved by dragging (with a little inertia
// after the release) and by the mouse wheel, clipped to the viewport. In a scene:
//
//   Help (ScrollRect, and a Graphic that takes drags on empty parts; its rectangle is the
//         viewport and a RectMask is added to it when missing)
//     Content (a direct child, usually anchored at the top: anchorMin [0, 1], anchorMax [1, 1],
//              pivot [0.5, 1], its height the whole text's)
//
// The content never leaves a gap: it stays within the viewport's edges where it is larger, and
// sits at the top (vertical) or left (horizontal) where it is smaller. The content's anchored
// position is where it has been scrolled to; the game may read and set it (SetContentPosition,
// or on the content's own rectangle: either stops a coasting scroll).

#include <glm/glm.hpp>
#include <optional>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/scene_object.h"
#include "platform/ui/focus_events.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  SceneObject* content() const { return content_.get(); }
  void SetContent(SceneObject* content);
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }

  // The content's anchored position, and moving it there (kept within the edges; stops any
  // coasting).
  glm::vec2 contentPosition() const;
  void SetContentPosition(glm::vec2 anchoredPosition);
  // Canvas units per second the content coasts at after a release.
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(glm::vec2 screenPoint, glm::vec2 notches) override;

  static void DeclareFields(Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content_)
        .Add("horizontal", &ScrollRect::horizontal_)
        .Add("vertical", &ScrollRect::vertical_)
        .Add("inertia", &ScrollRect::inertia_)
        .Add("decelerationRate", &ScrollRect::decelerationRate_)
        .Add("scrollSensitivity", &ScrollRect::scrollSensitivity_);
  }

  // Below this speed (canvas units per second) a coasting content stops.
  static constexpr float kStopSpeed = 1.0f;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  // It moves the content only under a finger or while coasting.
  int64_t UpdateIdleUntil() const override {
    return dragging_ || velocity_ != glm::vec2(0.0f) ? 0 : kUpdateFollowsState;
  }

 private:
  // The position nearest to `wanted` that leaves no gap at the viewport's edges.
  glm::vec2 Clamped(glm::vec2 wanted) const;
  void Place(glm::vec2 anchoredPosition);
  std::optional<glm::vec2> PointerInViewport(const PointerEventData& data) const;

  Ref<SceneObject> content_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  // The share of its speed a coasting content keeps after one second.
  float decelerationRate_ = 0.135f;
  // Canvas units per wheel notch.
  float scrollSensitivity_ = 80.0f;

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 velocity_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  glm::vec2 placed_{0.0f};  // the position this component set last
};

}  // namespace platform::ui
