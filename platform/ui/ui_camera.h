#pragma once
// The camera that shows the interface, and the conversions through it.
//
// World space of the interface is screen pixels with the origin at the bottom left and y up, so
// this camera maps screen points to world points one to one. Code still converts through it,
// which keeps every conversion in one place.

#include <glm/glm.hpp>
#include <optional>

#include "platform/component.h"
#include "platform/component_registry.h"

namespace platform::ui {

class UiCamera : public Component {
 public:
  // Width divided by height of what the camera shows: the screen.
  float aspect() const;
  glm::vec2 pixelSize() const;
  glm::vec2 ScreenToWorld(glm::vec2 screenPoint) const { return screenPoint; }
  glm::vec2 WorldToScreen(glm::vec2 worldPoint) const { return worldPoint; }

  static void DeclareFields(Fields<UiCamera>&) {}
};

// The screen point in the local space of `rect` (its pivot is the origin), seen through
// `camera` (nullptr: the screen itself). Nothing when the rectangle is squashed to a line.
std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const SceneObject& rect,
                                                            glm::vec2 screenPoint,
                                                            const UiCamera* camera);

// The world (= screen) point of a point in the local space of `object`.
glm::vec2 LocalPointToScreenPoint(const SceneObject& object, glm::vec2 localPoint,
                                  const UiCamera* camera);

}  // namespace platform::ui
