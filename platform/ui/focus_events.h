#pragma once
// Events that are not a pointer's press and drag: focus, text entry and the mouse wheel.
//
// Focus: one object at a time is selected (EventSystem::selected()). A press on an object with
// an ISelectHandler (or under one) selects it; a press anywhere else takes the selection away.
// The selected object receives the text, composition and editing keys of the frame's input.
// The mouse wheel goes to the IScrollHandler under the pointer, as a press would.

#include <glm/glm.hpp>

#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Text, Composition and EditKey events, for the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const input::Event& event) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  // `notches`: y up (away from the user), x right.
  virtual void OnScroll(glm::vec2 screenPoint, glm::vec2 notches) = 0;
};

}  // namespace platform::ui
