#include "platform/ui/safe_area_padding.h"

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

void SafeAreaPadding::Apply() {
  float scale = 1.0f;
  for (SceneObject* o = &gameObject(); o; o = o->parent()) {
    // The first canvas of each object, found without casting (asked every frame).
    bool found = false;
    o->ForEachUiPart<Canvas>(kCanvasPart, [&](const Canvas* canvas) {
      if (found) return;
      found = true;
      scale = canvas->scaleFactor();
    });
  }
  const screen::Insets& insets = screen::SafeAreaInsets();
  const float density = screen::Density();
  if (insets == applied_ && scale == appliedScale_ && density == appliedDensity_) return;
  applied_ = insets;
  appliedScale_ = scale;
  appliedDensity_ = density;
  if (scale <= 0.0f) scale = 1.0f;
  // Edges in canvas units, from the parent's edges inwards.
  const float top = top_ + insets.top / scale;
  const float bottom = bottom_ + (insets.bottom + bottomDp_ * density) / scale;
  const float left = left_ + insets.left / scale;
  const float right = right_ + insets.right / scale;
  RectLayout& rect = gameObject().transform().EnsureRect();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {-(left + right), -(top + bottom)};
  // The low edge lies at pos - sizeDelta * pivot from the parent's low edge.
  rect.anchoredPosition = {left - (left + right) * rect.pivot.x,
                           bottom - (top + bottom) * rect.pivot.y};
}

}  // namespace platform::ui
