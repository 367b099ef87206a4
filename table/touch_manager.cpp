/*
 * Compares where the primary pointer went down with where it came up and logs the direction; the
 * press position waits in a member across frames.
 */
#include "table/touch_manager.h"

#include "platform/log.h"
#include "platform/ui/input.h"

namespace Fenzo {
namespace {

// Scaled to length 1; a swipe of length 0 stays (0, 0) and passes no direction test.
glm::vec2 Normalized(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

}  // namespace

void TouchManager::ManageSwipe() {
  namespace input = platform::input;
  // A press and release within one frame give a zero swipe, which logs nothing.
  if (input::PrimaryButtonDown()) firstPressPos = input::PrimaryPosition();
  if (!input::PrimaryButtonUp()) return;
  secondPressPos = input::PrimaryPosition();
  currentSwipe = Normalized(secondPressPos - firstPressPos);
  const float x = currentSwipe.x;
  const float y = currentSwipe.y;
  // A move of (30, 100) scales to about (0.29, 0.96) and is up; a diagonal (0.71, 0.71) matches
  // none.
  if (y > 0 && x > -0.5f && x < 0.5f) platform::log::Write("up swipe");
  if (y < 0 && x > -0.5f && x < 0.5f) platform::log::Write("down swipe");
  if (x < 0 && y > -0.5f && y < 0.5f) platform::log::Write("left swipe");
  if (x > 0 && y > -0.5f && y < 0.5f) platform::log::Write("right swipe");
}

}  // namespace Fenzo
