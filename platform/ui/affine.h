#pragma once
// The 2D part of a transform matrix: the interface lives in the z = 0 plane, so its maths uses
// x and y only. This keeps working when a z scale is 0 (cards are scaled (x, y, 0)), where the
// full 4x4 matrix has no inverse.

#include <cmath>
#include <glm/glm.hpp>
#include <optional>

namespace platform::ui {

struct Affine2 {
  glm::mat2 linear{1.0f};
  glm::vec2 offset{0.0f};

  static Affine2 From(const glm::mat4& m) {
    return Affine2{glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])), glm::vec2(m[3])};
  }
  glm::vec2 Apply(glm::vec2 point) const { return linear * point + offset; }
  glm::vec2 ApplyToVector(glm::vec2 vector) const { return linear * vector; }
  float Determinant() const { return glm::determinant(linear); }
  // Nothing when the transform flattens the plane (a scale of 0).
  std::optional<Affine2> Inverse() const {
    float det = Determinant();
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
    glm::mat2 inverse = glm::inverse(linear);
    return Affine2{inverse, -(inverse * offset)};
  }
};

}  // namespace platform::ui
