#include "platform/ui/safe_area_padding.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

const Canvas* SafeAreaPadding::ScaleCanvas() {
  // Looked for again whenever objects come or go, gain components or change parents.
  const Engine* engine = Engine::CurrentOrNull();
  if (engine && engine->HierarchyVersion() == scaleCanvasFoundAt_) return scaleCanvas_;
  scaleCanvas_ = nullptr;
  for (SceneObject* o = &gameObject(); o; o = o->parent()) {
    // The first canvas of each object, found without casting; the highest one counts.
    bool found = false;
    o->ForEachUiPart<Canvas>(kCanvasPart, [&](const Canvas* canvas) {
      if (found) return;
      found = true;
      scaleCanvas_ = canvas;
    });
  }
  scaleCanvasFoundAt_ = engine ? engine->HierarchyVersion() : kNotFound;
  return scaleCanvas_;
}

void SafeAreaPadding::Apply() {
  const Canvas* canvas = ScaleCanvas();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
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
