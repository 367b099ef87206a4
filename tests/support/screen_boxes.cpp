/*
 * Turns every interface node that a canvas walk visits into an upright box in screen space, keyed
 * by its object, and compares such boxes with a small tolerance.
 */
#include "support/screen_boxes.h"

#include "platform/ui/affine.h"
#include "platform/ui/ui_tree.h"

namespace test_support {

std::map<const platform::SceneObject*, Box> ScreenBoxes(const platform::Engine& engine) {
  std::map<const platform::SceneObject*, Box> boxes;
  platform::ui::WalkCanvases(engine, [&](const platform::ui::UiNode& node) {
    const auto world = platform::ui::Affine2::From(node.world);
    // The limits start inside out, so the first corner replaces both. All four corners are needed
    // because a turned node may reach furthest at any of them.
    Box box{node.object->name(), glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (glm::vec2 corner :
         {node.rect.min, node.rect.max, glm::vec2(node.rect.min.x, node.rect.max.y),
          glm::vec2(node.rect.max.x, node.rect.min.y)}) {
      box.min = glm::min(box.min, world.Apply(corner));
      box.max = glm::max(box.max, world.Apply(corner));
    }
    boxes[node.object] = box;
  });
  return boxes;
}

bool Overlap(const Box& a, const Box& b) {
  // Spans 0 to 10 and 9 to 20 only touch: 9 < 10 - 1 is false.
  constexpr float kTouch = 1.0f;
  return a.min.x < b.max.x - kTouch && b.min.x < a.max.x - kTouch && a.min.y < b.max.y - kTouch &&
         b.min.y < a.max.y - kTouch;
}

bool Inside(const Box& box, glm::vec2 low, glm::vec2 high) {
  return box.min.x >= low.x - 0.5f && box.min.y >= low.y - 0.5f && box.max.x <= high.x + 0.5f &&
         box.max.y <= high.y + 0.5f;
}

}  // namespace test_support
