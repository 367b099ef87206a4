#pragma once
// The place of one interface object when the window is wider than tall. The scene gives the
// portrait place as the object's rectangle; this gives the landscape anchor (one point) and
// anchored position. The screen fitter of the canvas above switches every such object with the
// orientation it picks (ui_root_scaler.h); size and pivot stay as the scene gives them.
//
//   {"type": "LandscapeLayout", "fields": {"anchor": [0.5, 0], "pos": [0, 96]}}

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/rect_layout.h"

namespace Fenzo {

class LandscapeLayout : public platform::Component {
 public:
  static void DeclareFields(platform::Fields<LandscapeLayout>& f) {
    f.Add("anchor", &LandscapeLayout::anchor).Add("pos", &LandscapeLayout::pos);
  }

  // Puts the object in its landscape place, or back in the scene's own.
  void Apply(bool landscape);
  bool landscape() const { return _landscape; }

 protected:
  void Awake() override { KeepScenePlace(); }

 private:
  void KeepScenePlace();

  glm::vec2 anchor{0.5f};
  glm::vec2 pos{0.0f};
  bool _kept = false;
  bool _landscape = false;
  platform::ui::RectLayout _scenePlace;
};

}  // namespace Fenzo
