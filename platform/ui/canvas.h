#pragma once
// The root of an interface: scales its tree to the screen so that layouts authored at a
// reference resolution fit every screen. The scale matches the height: scale factor = screen
// height / reference height, and the root rectangle is the screen divided by that factor,
// centred on the screen. The screen-fitting code changes the reference height at run time.
//
// A canvas belongs on an object at the scene root; canvases draw in the order of their
// sortingOrder, then in hierarchy order.

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/ui_camera.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(glm::vec2 resolution);
  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
  // The camera that pointer hits on this canvas are seen through (none: the screen itself).
  const UiCamera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Ref<UiCamera> camera) { worldCamera_ = std::move(camera); }

  // Canvas units to screen pixels, as of the last fit.
  float scaleFactor() const { return scaleFactor_; }
  // The scale a canvas of this reference height fits a screen of `screenPixels` with.
  static float ScaleFactorFor(float referenceHeight, glm::vec2 screenPixels) {
    return referenceHeight > 0.0f && screenPixels.y > 0.0f ? screenPixels.y / referenceHeight
                                                           : 1.0f;
  }
  static constexpr glm::vec2 kDefaultReferenceResolution{1080.0f, 1920.0f};
  // Lays the root out over a screen of this many pixels. Nothing else writes the canvas
  // object's own layout: the host relies on that to fit only when the screen or the canvases
  // shown changed since its last fit.
  void Fit(glm::vec2 screenPixels);

  static void DeclareFields(Fields<Canvas>& f) {
    f.Add("referenceResolution", &Canvas::referenceResolution_)
        .Add("sortingOrder", &Canvas::sortingOrder_)
        .Add("worldCamera", &Canvas::worldCamera_);
  }

 protected:
  void Awake() override;

 private:
  glm::vec2 referenceResolution_ = kDefaultReferenceResolution;
  int32_t sortingOrder_ = 0;
  Ref<UiCamera> worldCamera_;
  float scaleFactor_ = 1.0f;
};

}  // namespace platform::ui
