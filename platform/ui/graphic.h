#pragma once
// The base of everything drawn in the interface: a colour, whether it catches pointer hits,
// an overridable hit test and an overridable mesh build. On its own it draws its rectangle in
// its colour.

#include <glm/glm.hpp>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/mesh.h"

namespace platform::ui {

class UiCamera;
class Sprite;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // Off: pointer hits pass through this graphic to what lies below.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // Asked only for points inside the rectangle: whether the point counts as a hit.
  virtual bool HitTest(glm::vec2 screenPoint, const UiCamera* camera) const;
  // Fills `mesh` (given empty) with what to draw; leaving it empty draws nothing.
  virtual void PopulateMesh(Mesh& mesh) const;
  // The picture the mesh's texture coordinates refer to; none: plain colour.
  virtual const Sprite* picture() const { return nullptr; }

  static void DeclareFields(Fields<Graphic>& f) { DeclareGraphicFields(f); }

 protected:
  template <typename T>
  static void DeclareGraphicFields(Fields<T>& f) {
    f.template Add<Color>("color", &Graphic::color_)
        .template Add<bool>("raycastTarget", &Graphic::raycastTarget_);
  }

  Color color_;
  bool raycastTarget_ = true;
};

}  // namespace platform::ui
