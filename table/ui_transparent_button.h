#pragma once
// An invisible touch area: draws nothing, and takes every pointer hit that lands inside its
// rectangle.

#include "platform/component_registry.h"
#include "platform/ui/graphic.h"

namespace OrqUiFramework {

class UITransparentButton : public platform::ui::Graphic {
 public:
  bool HitTest(glm::vec2 screenPoint, const platform::ui::UiCamera* camera) const override;
  void PopulateMesh(platform::ui::Mesh& mesh) const override;

  static void DeclareFields(platform::Fields<UITransparentButton>& f) { DeclareGraphicFields(f); }
};

}  // namespace OrqUiFramework
