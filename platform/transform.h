#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space
// accessors. An object of the 2D interface also carries a rectangle layout: then its place in
// the parent is its pivot, laid out against the parent's rectangle (platform/ui/rect_layout.h),
// and only the z of localPosition is used.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/ui/affine.h"
#include "platform/ui/rect_layout.h"

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  std::optional<ui::RectLayout> rect;

  // The layout, made with defaults when the object has none yet.
  ui::RectLayout& EnsureRect();

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  // Its x and y parts, entry for entry as WorldMatrix gives them (Affine2::From), at half the
  // work: all that converting points of the interface's plane needs.
  ui::Affine2 WorldAffine() const;

  // The parent's rectangle in the parent's own space; empty at the origin when the parent has
  // no layout (or there is no parent).
  ui::Rect ParentRect() const;
  // This object's rectangle in its own space (the pivot is the origin); empty without layout.
  ui::Rect LocalRect() const;
  glm::vec2 RectSize() const { return LocalRect().size(); }
  // The same, for a known parent rectangle: lets a walk down the tree avoid climbing back up.
  ui::Rect LocalRectIn(const ui::Rect& parentRect) const;
  glm::mat4 LocalMatrixIn(const ui::Rect& parentRect) const;
  // Where this object's origin lies in the parent's space.
  glm::vec3 LocalOrigin() const;
  glm::vec3 LocalOriginIn(const ui::Rect& parentRect) const;

  glm::vec3 position() const;
  // For a rectangle, moves its pivot there by changing the anchored position.
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  // World rotation as Euler angles in degrees (x, y, z), and back.
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  Transform* parent() const;

 private:
  SceneObject& owner_;
};

}  // namespace platform
