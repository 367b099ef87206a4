#include "util/scene_utils.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/collider.h"
#include "platform/renderer.h"

namespace ExtensionUtils {
namespace {

// Components on the object itself, then on every descendant that is active in the hierarchy.
template <typename T>
void SetEnabledOnActiveTree(platform::SceneObject& obj, bool enabled) {
  std::vector<T*> found = obj.GetComponents<T>();
  for (auto* child : obj.children()) {
    for (auto* c : child->GetComponentsInChildren<T>(/*activeOnly=*/true)) found.push_back(c);
  }
  for (auto* c : found) c->SetEnabled(enabled);
}

}  // namespace

void ResetTransformation(platform::Transform& trans) {
  trans.SetPosition(glm::vec3(0.0f));
  trans.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  trans.localScale = glm::vec3(1.0f);
}

void LookAtY(platform::Transform& transform, const glm::vec3& point) {
  const glm::vec3 d = point - transform.position();
  const glm::vec3 flat(d.x, 0.0f, d.z);
  // A point (nearly) straight above or below gives no direction; normalising it would give
  // NaNs and spoil the transform for good.
  if (glm::dot(flat, flat) < 1e-12f) return;
  transform.SetRotation(glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void SetLayerRecursively(platform::SceneObject& obj, int layer) {
  obj.SetLayer(layer);
  for (auto* child : obj.children()) child->SetLayer(layer);
}

void SetCollisionRecursively(platform::SceneObject& obj, bool tf) {
  SetEnabledOnActiveTree<platform::Collider>(obj, tf);
}

void SetVisualRecursively(platform::SceneObject& obj, bool tf) {
  SetEnabledOnActiveTree<platform::Renderer>(obj, tf);
}

void EnableEmission(platform::ParticleEmitter& emitter, bool enabled) {
  emitter.emissionEnabled = enabled;
}

float GetEmissionRate(const platform::ParticleEmitter& emitter) {
  return emitter.rateOverTime.constantMax;
}

void SetEmissionRate(platform::ParticleEmitter& emitter, float emissionRate) {
  emitter.rateOverTime.constantMax = emissionRate;
}

}  // namespace ExtensionUtils
