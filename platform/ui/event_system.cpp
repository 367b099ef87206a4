#include "platform/ui/event_system.h"

#include "platform/ui/focus_events.h"
#include "platform/ui/ui_camera.h"

namespace platform::ui {
namespace {

constexpr int64_t kMousePointer = -1;

Ref<SceneObject> RefTo(SceneObject* object) {
  return object ? Ref<SceneObject>(object->shared_from_this()) : Ref<SceneObject>();
}

// Delivers to the object a Ref names, keeping it alive while its handlers run.
template <typename Handler, typename Call>
bool Deliver(const Ref<SceneObject>& target, Call&& call) {
  auto keep = target.weak().lock();
  return ExecuteEvent<Handler>(keep.get(), call);
}

}  // namespace

const PointerEventData* EventSystem::Pointer(int64_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelected(SceneObject* object) {
  if (selected_.get() == object) return;
  Ref<SceneObject> previous = selected_;
  selected_ = RefTo(object);
  Deliver<IDeselectHandler>(previous, [](auto& h) { h.OnDeselect(); });
  Deliver<ISelectHandler>(selected_, [](auto& h) { h.OnSelect(); });
}

void EventSystem::Process(const input::Event& event) {
  switch (event.kind) {
    case input::EventKind::BackKey:
      return;
    case input::EventKind::Text:
    case input::EventKind::Composition:
    case input::EventKind::EditKey:
      Deliver<ITextInputHandler>(selected_, [&](auto& h) { h.OnTextInput(event); });
      return;
    case input::EventKind::Wheel: {
      auto hit = Raycast(rootCanvases_.Current(engine_), event.position);
      Ref<SceneObject> target =
          RefTo(FindEventHandler<IScrollHandler>(hit ? hit->object : nullptr));
      Deliver<IScrollHandler>(target, [&](auto& h) { h.OnScroll(event.position, event.scroll); });
      return;
    }
    default:
      break;
  }
  int64_t id = event.source == input::PointerSource::Mouse ? kMousePointer : event.finger;
  switch (event.kind) {
    case input::EventKind::PointerDown:
      Press(id, event.position);
      break;
    case input::EventKind::PointerMove:
      Move(id, event.position);
      break;
    case input::EventKind::PointerUp:
      Release(id, event.position);
      break;
    default:
      break;
  }
}

SceneObject* EventSystem::Hit(PointerEventData& data, glm::vec2 position) {
  auto hit = Raycast(rootCanvases_.Current(engine_), position);
  data.pointerCurrentRaycast = RefTo(hit ? hit->object : nullptr);
  if (!hit) return nullptr;
  if (hit->camera) data.eventCamera = hit->camera->gameObject().GetComponentRef<UiCamera>();
  return hit->object;
}

void EventSystem::Press(int64_t id, glm::vec2 position) {
  if (pointers_.count(id)) Release(id, position);  // a press without its release: close it
  PointerEventData& data = pointers_[id];
  data = PointerEventData{};
  data.pointerId = id;
  data.position = data.pressPosition = position;
  data.eligibleForClick = true;

  SceneObject* hit = Hit(data, position);
  SceneObject* press = FindEventHandler<IPointerDownHandler>(hit);
  SceneObject* click = FindEventHandler<IPointerClickHandler>(hit);
  data.pointerPress = RefTo(press ? press : click);
  data.pointerClick = RefTo(click);
  data.pointerDrag = RefTo(FindEventHandler<IDragHandler>(hit));
  // The focus follows the press: to what it pressed, or away from where it was.
  SetSelected(FindEventHandler<ISelectHandler>(hit));
  if (press) {
    Deliver<IPointerDownHandler>(data.pointerPress, [&](auto& h) { h.OnPointerDown(data); });
  }
}

void EventSystem::Move(int64_t id, glm::vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // hovering: nothing to deliver
  PointerEventData& data = it->second;
  data.delta = position - data.position;
  data.position = position;
  if (data.delta == glm::vec2(0.0f) || !data.pointerDrag) return;

  if (!data.dragging) {
    glm::vec2 travel = position - data.pressPosition;
    if (glm::dot(travel, travel) < dragThreshold_ * dragThreshold_) return;
    Deliver<IBeginDragHandler>(data.pointerDrag, [&](auto& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    data.eligibleForClick = false;
    // A press taken by another object than the dragged one ends here.
    if (data.pointerPress.get() != data.pointerDrag.get()) {
      Deliver<IPointerUpHandler>(data.pointerPress, [&](auto& h) { h.OnPointerUp(data); });
      data.pointerPress = {};
    }
  }
  // No raycast here: a drag goes to the object it began on, and the camera it reads is that of
  // the canvas pressed. Moves are most of a drag's events, and a raycast each would be most of
  // their cost.
  Deliver<IDragHandler>(data.pointerDrag, [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::Release(int64_t id, glm::vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Taken out first: a handler may press again, or clear the pointers.
  PointerEventData data = std::move(it->second);
  pointers_.erase(it);
  data.delta = position - data.position;
  data.position = position;

  SceneObject* hit = Hit(data, position);
  Deliver<IPointerUpHandler>(data.pointerPress, [&](auto& h) { h.OnPointerUp(data); });
  SceneObject* click = FindEventHandler<IPointerClickHandler>(hit);
  if (data.eligibleForClick && click && click == data.pointerClick.get()) {
    Deliver<IPointerClickHandler>(data.pointerClick, [&](auto& h) { h.OnPointerClick(data); });
  }
  if (data.dragging && data.pointerDrag) {
    // The drop reaches the target before the dragged object hears that the drag ended.
    Ref<SceneObject> dropTarget = RefTo(FindEventHandler<IDropHandler>(hit));
    Deliver<IDropHandler>(dropTarget, [&](auto& h) { h.OnDrop(data); });
    Deliver<IEndDragHandler>(data.pointerDrag, [&](auto& h) { h.OnEndDrag(data); });
  }
}

}  // namespace platform::ui
