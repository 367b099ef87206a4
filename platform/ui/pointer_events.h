#pragma once
// Pointer events of the interface and the handler interfaces a component implements to receive
// them. A component derives from Component and from the handlers it wants:
//
//   class UICard : public platform::Component, public platform::ui::IBeginDragHandler, ... {
//     void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
//   };
//
// An event goes to the topmost graphic under the pointer and climbs from there to the first
// object (itself or an ancestor) with an active, enabled component implementing the handler;
// every such component of that object receives it.
//
// Order for one pointer: press; when the pointer has moved the drag threshold away from the
// press: begin drag and, in the same step, the first drag; a drag for every later move; at the
// release: pointer up, click (only when no drag began and the release is over the press's click
// taker), drop on the taker under the pointer, and last the end of the drag.

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/scene_object.h"

namespace platform::ui {

class UiCamera;

struct PointerEventData {
  int64_t pointerId = 0;          // -1 the mouse, else the finger's number
  glm::vec2 position{0.0f};       // screen pixels, origin at the bottom left, y up
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
  Ref<SceneObject> pointerPress;  // the object that took the press
  Ref<SceneObject> pointerDrag;   // the object being dragged (or that would be)
  Ref<SceneObject> pointerClick;  // the object that takes a click of this press
  // What the press and the release found under the pointer (moves do not look): the topmost
  // object, and the camera of the canvas last hit (none: the screen itself).
  Ref<SceneObject> pointerCurrentRaycast;
  Ref<UiCamera> eventCamera;
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

// The object that takes Handler events from `object`: itself or its nearest ancestor with an
// active, enabled component implementing Handler; nullptr if none.
template <typename Handler>
SceneObject* FindEventHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent()) {
    if (!o->activeInHierarchy()) return nullptr;
    for (auto& component : o->components()) {
      if (component->template Is<Handler>() && component->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

// Delivers an event to every active, enabled Handler component of `object`; false if none took
// it. A handler may hide or destroy anything, this object too: components are held meanwhile.
template <typename Handler, typename Call>
bool ExecuteEvent(SceneObject* object, Call&& call) {
  if (!object) return false;
  const auto& all = object->components();
  if (std::none_of(all.begin(), all.end(),
                   [](const auto& component) { return component->template Is<Handler>(); })) {
    return false;
  }
  auto components = all;
  bool delivered = false;
  for (auto& component : components) {
    auto* handler = component->template As<Handler>();
    if (!handler || !component->isActiveAndEnabled()) continue;
    call(*handler);
    delivered = true;
  }
  return delivered;
}

}  // namespace platform::ui
