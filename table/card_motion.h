#pragma once
// A card's short visual answer to a drop, drawn over the place the match gave it: an accepted
// card settles onto its pile (its scale presses in a little and eases back), a refused one
// shakes at its hand slot (a few turns about its centre, dying out). Each motion moves one
// thing only (the settle the scale, the shake the rotation), starts from the card's rest and
// ends exactly there; the card's place, parent and the match's flags are never touched, so
// nothing waits for it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class Transform;
}

namespace Fenzo {

// The settle's scale, as a factor of the rest scale, `seconds` after it began (1 at both ends).
float SettleScaleAt(float seconds);
// The shake's turn in degrees about the card's centre, `seconds` after it began (0 at both ends).
float ShakeDegreesAt(float seconds);

class CardMotion {
 public:
  enum class Kind { None, Settle, Shake };

  // Starts `kind` from the transform's present pose (a running motion is first put to rest).
  void Start(Kind kind, platform::Transform& transform);
  // Moves on by `seconds`; at the end the rest pose is set exactly and the motion is over.
  void Advance(float seconds, platform::Transform& transform);
  // Back to rest at once.
  void Stop(platform::Transform& transform);

  Kind kind() const { return _kind; }
  bool running() const { return _kind != Kind::None; }

 private:
  Kind _kind = Kind::None;
  float _elapsed = 0.0f;
  glm::vec3 _restScale{1.0f};
  glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Fenzo
