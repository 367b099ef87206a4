#pragma once
// Colour and vector helpers of ExtensionUtils.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/ui/image.h"

namespace ExtensionUtils {

// The colour with red, green and blue kept and alpha replaced.
inline platform::Color WithAlpha(platform::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// Sets the image's alpha, keeping its colour; a missing image is ignored.
inline void SetTransparency(platform::ui::Image* image, float transparency) {
  if (image) image->SetColor(WithAlpha(image->color(), transparency));
}

// B - A, not normalised.
inline glm::vec3 DirectionTo(const glm::vec3& A, const glm::vec3& B) {
  return B - A;
}

inline glm::vec2 xy(const glm::vec3& v) {
  return {v.x, v.y};
}

}  // namespace ExtensionUtils
