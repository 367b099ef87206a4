#pragma once
// Scene-object, transform and particle-emitter helpers of ExtensionUtils.

#include <glm/vec3.hpp>

#include "platform/particle_emitter.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace ExtensionUtils {

// World position at the origin, local rotation the identity, local scale one.
void ResetTransformation(platform::Transform& trans);

// Turns the transform about the vertical axis only, so that its forward (+Z) faces `point` as
// seen from above. A point straight above or below gives no direction: the rotation is kept.
void LookAtY(platform::Transform& transform, const glm::vec3& point);

// The object and its direct children, active or not; grandchildren keep their layer.
void SetLayerRecursively(platform::SceneObject& obj, int layer);

// Every collision shape (renderer) on the object and on its active descendants; inactive
// branches keep theirs.
void SetCollisionRecursively(platform::SceneObject& obj, bool tf);
void SetVisualRecursively(platform::SceneObject& obj, bool tf);

void EnableEmission(platform::ParticleEmitter& emitter, bool enabled);
// The constant maximum of the rate-over-time curve.
float GetEmissionRate(const platform::ParticleEmitter& emitter);
// Sets that maximum; the curve's mode and minimum stay as they were.
void SetEmissionRate(platform::ParticleEmitter& emitter, float emissionRate);

}  // namespace ExtensionUtils
