#include "platform/ui/canvas.h"

#include "platform/scene_object.h"
#include "platform/ui/screen.h"

namespace platform::ui {

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
  referenceResolution_ = resolution;
  Fit(glm::vec2(screen::Current().pixels));
}

void Canvas::Awake() {
  // Laid out at once, so that code reading positions before the first frame sees the screen.
  Fit(glm::vec2(screen::Current().pixels));
}

void Canvas::Fit(glm::vec2 screenPixels) {
  scaleFactor_ = ScaleFactorFor(referenceResolution_.y, screenPixels);
  Transform& transform = gameObject().transform();
  RectLayout& rect = transform.EnsureRect();
  rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.5f);
  rect.anchoredPosition = screenPixels * 0.5f;
  rect.sizeDelta = screenPixels / scaleFactor_;
  transform.localScale = glm::vec3(scaleFactor_, scaleFactor_, 1.0f);
  transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace platform::ui
