#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space
// accessors. Plain 3D: the 2D interface keeps its own rectangles on top of this.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;

  glm::vec3 position() const;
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
