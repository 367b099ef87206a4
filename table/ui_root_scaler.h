#pragma once
// Sits on a scene's root canvas and, when enabled, picks the canvas's reference height from the
// UI camera's aspect ratio, so that a layout authored for a few phone and tablet shapes fills
// the screen. The ratio is cut to two decimals and looked up in a table per orientation; a
// ratio not in the table takes the 16:9 height. A desktop window can change shape: the choice
// is made again when it does (a phone's shape never changes).
//
// Scene fields: "uiCam" (the camera), "orientation" (0 landscape, 1 portrait), the five
// reference heights "Eighteen_X_Nine", "Sixteen_X_Nine", "Sixteen_X_Ten", "Four_X_Three",
// "Three_X_Two", "canvasScaler" (the canvas; this object's own when not set) and
// "addSafeAreaMultiplier" (200 more on every chosen height).
//
// A scene that also lays out for landscape windows gives "landscapeHeights" (five heights in the
// order above): then the window's shape picks the orientation (wider than tall is landscape),
// the landscape ratios take those heights, and every LandscapeLayout under this object is put in
// the place of the orientation picked. Without it the scene's "orientation" holds for any window.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_camera.h"

namespace Fenzo {

class UIRootScaler : public platform::Component {
 public:
  enum class Orientation : int32_t { Landscape = 0, portrait = 1 };

  static void DeclareFields(platform::Fields<UIRootScaler>& f);

  // The reference height the table gives for this aspect ratio (before the safe-area addition).
  int32_t ReferenceHeightFor(float aspect) const;
  // The orientation laid out for this aspect ratio.
  Orientation OrientationFor(float aspect) const;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Init();
  void ChangeUIRootSize(int32_t size);
  void ApplyLayouts(Orientation picked);

  platform::Ref<platform::ui::UiCamera> uiCam;
  Orientation orientation = Orientation::portrait;
  int32_t Eighteen_X_Nine = 0;
  int32_t Sixteen_X_Nine = 0;
  int32_t Sixteen_X_Ten = 0;
  int32_t Four_X_Three = 0;
  int32_t Three_X_Two = 0;
  platform::Ref<platform::ui::Canvas> canvasScaler;
  bool addSafeAreaMultiplier = false;
  std::vector<int32_t> landscapeHeights;

  glm::ivec2 fittedPixels_{0};  // the screen the last choice was made for
};

}  // namespace Fenzo
