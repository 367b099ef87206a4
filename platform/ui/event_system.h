#pragma once
// Turns pointer input into the interface's pointer events (pointer_events.h): keeps each
// pointer's state, finds the topmost graphic under it and delivers press, click, drag and drop
// in the documented order. One pointer per finger, and one for the mouse.

#include <cstdint>
#include <map>

#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raycast.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

// Mobile interfaces start a drag only after the finger has moved this far (at density 1).
inline constexpr float kDragThresholdAtDensity1 = 10.0f;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  void Process(const input::Event& event);

  // In pixels; a move of exactly this distance from the press starts a drag.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The state of a pressed pointer (tests and diagnostics); nullptr when it is not down.
  const PointerEventData* Pointer(int64_t pointerId) const;
  // Drops every pointer without further events (a scene change, the app going away).
  void Clear() { pointers_.clear(); }

  // The object that has the focus and takes text input (focus_events.h); nullptr if none.
  SceneObject* selected() const { return selected_.get(); }
  // Moves the focus: the old object hears OnDeselect, then the new one OnSelect.
  void SetSelected(SceneObject* object);

 private:
  void Press(int64_t id, glm::vec2 position);
  void Move(int64_t id, glm::vec2 position);
  void Release(int64_t id, glm::vec2 position);
  // Raycasts at `position` (a press or a release) and records the object under the pointer.
  SceneObject* Hit(PointerEventData& data, glm::vec2 position);

  Engine& engine_;
  RootCanvasList rootCanvases_;  // where hits are looked for
  float dragThreshold_ = kDragThresholdAtDensity1;
  std::map<int64_t, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
};

}  // namespace platform::ui
