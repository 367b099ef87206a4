/*
 * Converts points between the screen and an object's local space by way of world space: the
 * camera's mapping, or none when the camera is null, handles the screen side, and the object's
 * world affine or its inverse handles the other.
 */
#include "platform/ui/ui_camera.h"

#include "platform/scene_object.h"
#include "platform/ui/affine.h"
#include "platform/ui/screen.h"

namespace platform::ui {

float UiCamera::aspect() const {
  glm::vec2 size = pixelSize();
  // A screen of zero height gives 1 instead of a division by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::vec2 UiCamera::pixelSize() const {
  return glm::vec2(screen::Current().pixels);
}

std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const SceneObject& rect,
                                                            glm::vec2 screenPoint,
                                                            const UiCamera* camera) {
  glm::vec2 world = camera ? camera->ScreenToWorld(screenPoint) : screenPoint;
  auto inverse = rect.transform().WorldAffine().Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(world);
}

glm::vec2 LocalPointToScreenPoint(const SceneObject& object, glm::vec2 localPoint,
                                  const UiCamera* camera) {
  glm::vec2 world = object.transform().WorldAffine().Apply(localPoint);
  return camera ? camera->WorldToScreen(world) : world;
}

}  // namespace platform::ui
