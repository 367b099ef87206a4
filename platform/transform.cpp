#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene_object.h"
#include "platform/ui/affine.h"
#include "platform/ui/plane_rows.h"

namespace platform {

ui::RectLayout& Transform::EnsureRect() {
  if (!rect) rect.emplace();
  return *rect;
}

ui::Rect Transform::ParentRect() const {
  Transform* up = parent();
  return up ? up->LocalRect() : ui::Rect{};
}

ui::Rect Transform::LocalRectIn(const ui::Rect& parentRect) const {
  if (!rect) return {};
  return rect->LocalRect(rect->Size(parentRect));
}

ui::Rect Transform::LocalRect() const {
  return rect ? LocalRectIn(ParentRect()) : ui::Rect{};
}

glm::vec3 Transform::LocalOriginIn(const ui::Rect& parentRect) const {
  if (!rect) return localPosition;
  return glm::vec3(rect->PivotPosition(parentRect), localPosition.z);
}

glm::vec3 Transform::LocalOrigin() const {
  return rect ? LocalOriginIn(ParentRect()) : localPosition;
}

glm::mat4 Transform::LocalMatrixIn(const ui::Rect& parentRect) const {
  // Translation * rotation * scale, written out: every walk over the interface builds one per
  // object, and most objects are not rotated.
  const glm::quat unrotated(1.0f, 0.0f, 0.0f, 0.0f);
  glm::mat4 m = localRotation == unrotated ? glm::mat4(1.0f) : glm::mat4_cast(localRotation);
  m[0] *= localScale.x;
  m[1] *= localScale.y;
  m[2] *= localScale.z;
  m[3] = glm::vec4(LocalOriginIn(parentRect), 1.0f);
  return m;
}

glm::mat4 Transform::LocalMatrix() const {
  return rect ? LocalMatrixIn(ParentRect()) : LocalMatrixIn(ui::Rect{});
}

glm::mat4 Transform::WorldMatrix() const {
  // Down from the root, each rectangle laid out in its parent's once: climbing up instead
  // would lay out every ancestor's rectangle again at each level.
  constexpr int kDeepest = 32;
  const Transform* chain[kDeepest];
  int depth = 0;
  for (const Transform* at = this; at; at = at->parent()) {
    if (depth == kDeepest) {
      Transform* up = parent();
      return up ? up->WorldMatrix() * LocalMatrix() : LocalMatrix();
    }
    chain[depth++] = at;
  }
  ui::Rect parentRect{};
  glm::mat4 world(1.0f);
  for (int i = depth - 1; i >= 0; --i) {
    const Transform& at = *chain[i];
    const glm::mat4 local = at.LocalMatrixIn(parentRect);
    world = i == depth - 1 ? local : world * local;
    if (i > 0) parentRect = at.LocalRectIn(parentRect);
  }
  return world;
}

ui::Affine2 Transform::WorldAffine() const {
  // The walk of WorldMatrix, keeping the x and y rows only.
  constexpr int kDeepest = 32;
  const Transform* chain[kDeepest];
  int depth = 0;
  for (const Transform* at = this; at; at = at->parent()) {
    if (depth == kDeepest) return ui::Affine2::From(WorldMatrix());
    chain[depth++] = at;
  }
  ui::Rect parentRect{};
  ui::PlaneRows world = ui::LocalRows(*chain[depth - 1], parentRect);
  for (int i = depth - 1; i >= 0; --i) {
    const Transform& at = *chain[i];
    if (i < depth - 1) world = ui::WorldRows(world, at, parentRect);
    if (i > 0) parentRect = at.LocalRectIn(parentRect);
  }
  return world.ToAffine();
}

Transform* Transform::parent() const {
  SceneObject* up = owner_.parent();
  return up ? &up->transform() : nullptr;
}

glm::vec3 Transform::position() const {
  Transform* up = parent();
  glm::vec3 origin = LocalOrigin();
  return up ? glm::vec3(up->WorldMatrix() * glm::vec4(origin, 1.0f)) : origin;
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* up = parent();
  if (rect) {
    // The interface is flat: solve in x and y only, and leave the position alone when the
    // parent is squashed to a line and no place in it matches.
    glm::vec2 local(world);
    if (up) {
      auto inverse = up->WorldAffine().Inverse();
      if (!inverse) return;
      local = inverse->Apply(local);
    }
    rect->anchoredPosition = rect->AnchoredPositionFor(ParentRect(), local);
    return;
  }
  localPosition = up ? glm::vec3(glm::inverse(up->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
  Transform* up = parent();
  return up ? up->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* up = parent();
  localRotation = up ? glm::inverse(up->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const {
  return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(glm::quat(glm::radians(degrees)));
}

}  // namespace platform
