/*
 * Scrolls a content object by rewriting its anchoredPosition, driven by drags, wheel notches and
 * coasting. Each such move goes through Clamped and then Place, which records the result in
 * placed_; Update compares that record with the real position to notice moves made elsewhere. Drag
 * events only place the content, while Update measures the speed frame by frame and spends it once
 * the drag has ended.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/time.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_camera.h"

namespace platform::ui {
namespace {

// How quickly the measured speed follows the drag (per second): smooths a jittery finger.
constexpr float kVelocityFollow = 10.0f;

}  // namespace

void ScrollRect::Awake() {
  if (!gameObject().GetComponent<RectMask>()) gameObject().AddComponent<RectMask>();
  placed_ = previousPosition_ = contentPosition();
}

void ScrollRect::SetContent(SceneObject* content) {
  content_ = content ? Ref<SceneObject>(content->shared_from_this()) : Ref<SceneObject>();
  StopMovement();
  placed_ = previousPosition_ = contentPosition();
}

glm::vec2 ScrollRect::contentPosition() const {
  SceneObject* content = content_.get();
  if (!content || !content->transform().rect) return glm::vec2(0.0f);
  return content->transform().rect->anchoredPosition;
}

void ScrollRect::SetContentPosition(glm::vec2 anchoredPosition) {
  StopMovement();
  Place(Clamped(anchoredPosition));
}

void ScrollRect::Place(glm::vec2 anchoredPosition) {
  SceneObject* content = content_.get();
  if (!content) return;
  content->transform().EnsureRect().anchoredPosition = anchoredPosition;
  placed_ = anchoredPosition;
}

// Example: a viewport from y 0 to 100 and content 300 high whose top meets the viewport's top at
// position 0. Wanting 250 puts its low edge at 50, so the shift is -50 and the result 200; wanting
// -30 gives 0.
glm::vec2 ScrollRect::Clamped(glm::vec2 wanted) const {
  SceneObject* content = content_.get();
  if (!content || !content->transform().rect) return wanted;
  const Transform& t = content->transform();
  Rect view = gameObject().transform().LocalRect();
  // The content's bounds in the viewport's space with its anchored position at `wanted`.
  glm::vec2 origin = glm::vec2(t.LocalOrigin()) + (wanted - t.rect->anchoredPosition);
  Rect local = t.LocalRect();
  glm::vec2 scale(t.localScale);
  // A negative scale swaps the corners, hence the min and max over both.
  glm::vec2 low = origin + glm::min(local.min * scale, local.max * scale);
  glm::vec2 high = origin + glm::max(local.min * scale, local.max * scale);
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    bool fits = high[axis] - low[axis] <= view.size()[axis];
    if (fits) {
      // Smaller than the viewport: at the top, or at the left.
      shift[axis] = axis == 1 ? view.max[axis] - high[axis] : view.min[axis] - low[axis];
    } else if (low[axis] > view.min[axis]) {
      shift[axis] = view.min[axis] - low[axis];
    } else if (high[axis] < view.max[axis]) {
      shift[axis] = view.max[axis] - high[axis];
    }
  }
  return wanted + shift;
}

std::optional<glm::vec2> ScrollRect::PointerInViewport(const PointerEventData& data) const {
  return ScreenPointToLocalPointInRectangle(gameObject(), data.position, data.eventCamera.get());
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  auto local = PointerInViewport(eventData);
  if (!local || !content_) return;
  dragging_ = true;
  StopMovement();
  pointerStart_ = *local;
  // OnDrag adds the whole travel to this start instead of summing steps, so a pointer that
  // overshot an edge must come back over that distance before the content moves again.
  contentStart_ = contentPosition();
  previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  auto local = PointerInViewport(eventData);
  if (!local) return;
  glm::vec2 travel = *local - pointerStart_;
  if (!horizontal_) travel.x = 0.0f;
  if (!vertical_) travel.y = 0.0f;
  Place(Clamped(contentStart_ + travel));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  // Otherwise Update would coast on the speed measured during the drag.
  if (!inertia_) StopMovement();
}

void ScrollRect::OnScroll(glm::vec2, glm::vec2 notches) {
  glm::vec2 delta = notches;
  // A plain wheel turns a sideways-only panel sideways.
  if (!vertical_ && delta.x == 0.0f) delta.x = -delta.y;
  // With a sensitivity of 80, a notch of y = -1 moves the content 80 units up.
  glm::vec2 move(horizontal_ ? -delta.x : 0.0f, vertical_ ? -delta.y : 0.0f);
  StopMovement();
  Place(Clamped(contentPosition() + move * scrollSensitivity_));
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  StopMovement();
}

void ScrollRect::Update() {
  if (!content_) return;
  glm::vec2 position = contentPosition();
  // Moved by someone else (the game putting it back): that ends any coasting.
  if (position != placed_) {
    StopMovement();
    placed_ = previousPosition_ = position;
  }
  float dt = time::UnscaledDeltaTime();
  // Guards the division below; the movement of a skipped frame counts in the next one.
  if (!(dt > 0.0f)) return;
  if (dragging_) {
    glm::vec2 measured = (position - previousPosition_) / dt;
    // At dt 0.02 a fifth of the difference is taken: from 0 towards 500 gives 100. The cap at 1
    // keeps a long frame from overshooting, and a finger held still lets the speed fade.
    velocity_ += (measured - velocity_) * std::min(1.0f, dt * kVelocityFollow);
  } else if (velocity_ != glm::vec2(0.0f)) {
    // The power makes the slowing independent of the frame rate.
    velocity_ *= std::pow(decelerationRate_, dt);
    if (glm::length(velocity_) < kStopSpeed) velocity_ = glm::vec2(0.0f);
    glm::vec2 wanted = position + velocity_ * dt;
    glm::vec2 clamped = Clamped(wanted);
    // An edge stops the motion along its axis.
    for (int axis = 0; axis < 2; ++axis) {
      // Clamped adds a zero shift where no edge is met, so the exact comparison holds.
      if (clamped[axis] != wanted[axis]) velocity_[axis] = 0.0f;
    }
    Place(clamped);
  }
  previousPosition_ = contentPosition();
}

}  // namespace platform::ui
