#pragma once
// The x and y rows of a 4x4 world matrix: all that maps the interface's z = 0 plane. The x and
// y rows of a product need only those rows of its left factor, so a walk down the tree can keep
// just these. Each entry is the one the full 4x4 product gives, summed in the same order, at a
// quarter of the work.

#include <glm/glm.hpp>

#include "platform/transform.h"
#include "platform/ui/affine.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

struct PlaneRows {
  glm::vec2 column[4];

  Affine2 ToAffine() const { return Affine2{glm::mat2(column[0], column[1]), column[3]}; }
};

inline constexpr PlaneRows kIdentityRows{{{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}};

namespace detail {
// The columns of LocalMatrixIn, entry for entry; an unrotated object's are written out (the
// identity's columns scaled, its zeros times the scale keeping their sign, the origin last).
inline void LocalColumns(const Transform& transform, const Rect& parentRect,
                         glm::vec4 (&local)[4]) {
  const glm::quat unrotated(1.0f, 0.0f, 0.0f, 0.0f);
  if (transform.localRotation != unrotated) {
    const glm::mat4 m = transform.LocalMatrixIn(parentRect);
    for (int i = 0; i < 4; ++i) local[i] = m[i];
    return;
  }
  const glm::vec3 scale = transform.localScale;
  const glm::vec3 origin = transform.LocalOriginIn(parentRect);
  const float zx = 0.0f * scale.x, zy = 0.0f * scale.y, zz = 0.0f * scale.z;
  local[0] = {scale.x, zx, zx, zx};
  local[1] = {zy, scale.y, zy, zy};
  local[2] = {zz, zz, scale.z, zz};
  local[3] = {origin, 1.0f};
}
}  // namespace detail

// The rows of parent * local, as glm's product sums them.
inline PlaneRows WorldRows(const PlaneRows& parent, const Transform& transform,
                           const Rect& parentRect) {
  glm::vec4 local[4];
  detail::LocalColumns(transform, parentRect, local);
  PlaneRows m;
  for (int i = 0; i < 4; ++i) {
    m.column[i] = parent.column[0] * local[i][0] + parent.column[1] * local[i][1] +
                  parent.column[2] * local[i][2] + parent.column[3] * local[i][3];
  }
  return m;
}

// The rows of the local matrix itself (the top of a chain, where nothing multiplies it).
inline PlaneRows LocalRows(const Transform& transform, const Rect& parentRect) {
  glm::vec4 local[4];
  detail::LocalColumns(transform, parentRect, local);
  PlaneRows m;
  for (int i = 0; i < 4; ++i) m.column[i] = glm::vec2(local[i]);
  return m;
}

}  // namespace platform::ui
