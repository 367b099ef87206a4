/*
 * Draws an image as one quad, shrunk to the sprite's proportions on request.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace platform::ui {

Rect FitKeepingAspect(const Rect& rect, glm::vec2 own) {
  glm::vec2 size = rect.size();
  // The tighter axis decides: a 100 by 50 picture in 200 by 200 scales by 2.
  float scale = std::min(size.x / own.x, size.y / own.y);
  glm::vec2 fitted = own * scale;
  glm::vec2 low = rect.center() - fitted * 0.5f;
  return Rect{low, low + fitted};
}

void Image::PopulateMesh(Mesh& mesh) const {
  Rect rect = gameObject().transform().LocalRect();
  if (preserveAspect_ && sprite_) rect = FitKeepingAspect(rect, sprite_->size());
  mesh.AddQuad(rect, color_);
}

}  // namespace platform::ui
