#pragma once
// Keeps a stretched rectangle inside the screen's safe area: its edges follow the parent's
// edges inset by the safe area (converted to the canvas's units), plus a fixed margin per edge
// in canvas units, plus one at the bottom in density-independent units (the match keeps the
// banner's strip free this way: the banner's height is given in those units).
//
//   {"type": "SafeAreaPadding", "fields": {"bottomDp": 66}}

#include <cstdint>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/screen.h"

namespace platform::ui {

class Canvas;

class SafeAreaPadding : public Component {
 public:
  static void DeclareFields(Fields<SafeAreaPadding>& f) {
    f.Add("top", &SafeAreaPadding::top_)
        .Add("bottom", &SafeAreaPadding::bottom_)
        .Add("left", &SafeAreaPadding::left_)
        .Add("right", &SafeAreaPadding::right_)
        .Add("bottomDp", &SafeAreaPadding::bottomDp_);
  }

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
  // The canvas whose scale converts pixels to this rectangle's units (nullptr: none above).
  const Canvas* ScaleCanvas();

  float top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
  float bottomDp_ = 0;
  screen::Insets applied_{-1, -1, -1, -1};
  float appliedScale_ = -1;
  float appliedDensity_ = -1;
  static constexpr uint64_t kNotFound = ~0ull;
  const Canvas* scaleCanvas_ = nullptr;
  uint64_t scaleCanvasFoundAt_ = kNotFound;  // the engine's HierarchyVersion then
};

}  // namespace platform::ui
