#include "platform/ui/image.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace platform::ui {

void Image::PopulateMesh(Mesh& mesh) const {
  Rect rect = gameObject().transform().LocalRect();
  if (preserveAspect_ && sprite_) {
    // The largest rectangle of the picture's shape inside ours, centred.
    glm::vec2 size = rect.size();
    glm::vec2 own = sprite_->size();
    float scale = std::min(size.x / own.x, size.y / own.y);
    glm::vec2 fitted = own * scale;
    glm::vec2 low = rect.center() - fitted * 0.5f;
    rect = Rect{low, low + fitted};
  }
  mesh.AddQuad(rect, color_);
}

}  // namespace platform::ui
