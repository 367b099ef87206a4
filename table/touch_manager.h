#pragma once
// Names straight swipes of the primary pointer in the log ("up swipe", "down swipe", "left
// swipe", "right swipe"): a swipe counts when its direction lies within 30 degrees of an axis.
// A diagnostic aid; nothing reads its result.

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/component_registry.h"

namespace Fenzo {

class TouchManager : public platform::Component {
 public:
  static void DeclareFields(platform::Fields<TouchManager>&) {}

  glm::vec2 firstPressPos{0.0f};
  glm::vec2 secondPressPos{0.0f};
  glm::vec2 currentSwipe{0.0f};

 protected:
  void Update() override { ManageSwipe(); }

 private:
  void ManageSwipe();
};

}  // namespace Fenzo
