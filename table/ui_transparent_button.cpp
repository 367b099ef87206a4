/*
 * Accepts any point without testing it and empties the mesh it is handed.
 */
#include "table/ui_transparent_button.h"

namespace OrqUiFramework {

bool UITransparentButton::HitTest(glm::vec2, const platform::ui::UiCamera*) const {
  return true;
}

void UITransparentButton::PopulateMesh(platform::ui::Mesh& mesh) const {
  mesh.Clear();
}

}  // namespace OrqUiFramework
