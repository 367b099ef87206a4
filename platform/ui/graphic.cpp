/*
 * The default hit test and mesh of a drawn element, both taken from its object's local rectangle.
 */
#include "platform/ui/graphic.h"

#include "platform/scene_object.h"
#include "platform/ui/ui_camera.h"

namespace platform::ui {

bool Graphic::HitTest(glm::vec2 screenPoint, const UiCamera* camera) const {
  auto local = ScreenPointToLocalPointInRectangle(gameObject(), screenPoint, camera);
  // A screen point with no local counterpart counts as a miss.
  return local && gameObject().transform().LocalRect().Contains(*local);
}

void Graphic::PopulateMesh(Mesh& mesh) const {
  mesh.AddQuad(gameObject().transform().LocalRect(), color_);
}

}  // namespace platform::ui
