#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene_object.h"

namespace platform {

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
  Transform* up = parent();
  return up ? up->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Transform* Transform::parent() const {
  SceneObject* up = owner_.parent();
  return up ? &up->transform() : nullptr;
}

glm::vec3 Transform::position() const {
  Transform* up = parent();
  return up ? glm::vec3(up->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* up = parent();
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
