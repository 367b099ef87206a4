#include "table/card_motion.h"

#include <cmath>
#include <numbers>

#include "platform/transform.h"
#include "table/table_pace.h"

namespace Fenzo {
namespace {

float Duration(CardMotion::Kind kind) {
  switch (kind) {
    case CardMotion::Kind::Settle:
      return table_pace::kSettleSeconds;
    case CardMotion::Kind::Shake:
      return table_pace::kShakeSeconds;
    case CardMotion::Kind::None:
      break;
  }
  return 0.0f;
}

float EaseOut(float t) {
  return 1.0f - (1.0f - t) * (1.0f - t);
}
float EaseInOut(float t) {
  return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

}  // namespace

float SettleScaleAt(float seconds) {
  using namespace table_pace;
  if (seconds <= 0.0f || seconds >= kSettleSeconds) return 1.0f;
  // A quick press in, then a slower ease back out: the card is set down, not bounced.
  const float pressSeconds = kSettleSeconds * kSettlePressShare;
  const float depth =
      seconds < pressSeconds
          ? EaseOut(seconds / pressSeconds)
          : 1.0f - EaseInOut((seconds - pressSeconds) / (kSettleSeconds - pressSeconds));
  return 1.0f - kSettleDepth * depth;
}

float ShakeDegreesAt(float seconds) {
  using namespace table_pace;
  if (seconds <= 0.0f || seconds >= kShakeSeconds) return 0.0f;
  const float t = seconds / kShakeSeconds;
  // Whole swings, so the turn passes through rest on time; the amplitude dies out with them.
  return kShakeDegrees * (1.0f - t) * std::sin(2.0f * std::numbers::pi_v<float> * kShakeSwings * t);
}

void CardMotion::Start(Kind kind, platform::Transform& transform) {
  Stop(transform);
  if (kind == Kind::None) return;
  _kind = kind;
  _elapsed = 0.0f;
  _restScale = transform.localScale;
  _restRotation = transform.localRotation;
}

void CardMotion::Advance(float seconds, platform::Transform& transform) {
  if (!running()) return;
  _elapsed += seconds;
  if (_elapsed >= Duration(_kind)) {
    Stop(transform);
    return;
  }
  if (_kind == Kind::Settle) {
    const float factor = SettleScaleAt(_elapsed);
    transform.localScale = glm::vec3(_restScale.x * factor, _restScale.y * factor, _restScale.z);
  } else {
    const float radians = glm::radians(ShakeDegreesAt(_elapsed));
    transform.localRotation = glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)) * _restRotation;
  }
}

void CardMotion::Stop(platform::Transform& transform) {
  // Only what the motion moved is put back: the rest of the pose may have changed meanwhile
  // (a refused card's lift is taken off while it shakes).
  if (_kind == Kind::Settle) transform.localScale = _restScale;
  if (_kind == Kind::Shake) transform.localRotation = _restRotation;
  _kind = Kind::None;
  _elapsed = 0.0f;
}

}  // namespace Fenzo
