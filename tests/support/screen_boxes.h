#pragma once
// Where interface objects land on the screen, for the tests that check a layout on many screen
// shapes: each object's rectangle as the box around its corners, in pixels (y up).

#include <glm/glm.hpp>
#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace test_support {

struct Box {
  std::string name;
  glm::vec2 min, max;
  glm::vec2 size() const { return max - min; }
};

// Every object of every canvas that is drawn now.
std::map<const platform::SceneObject*, Box> ScreenBoxes(const platform::Engine& engine);

// Whether two boxes overlap by more than a pixel (neighbours may touch).
bool Overlap(const Box& a, const Box& b);

// Whether the box lies inside the rectangle from `low` to `high`, give or take half a pixel.
bool Inside(const Box& box, glm::vec2 low, glm::vec2 high);

}  // namespace test_support
