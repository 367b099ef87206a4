#pragma once
// The walk over every interface tree in draw order, shared by drawing and hit testing:
// canvases by sorting order, then in hierarchy order; in a tree, parents before their children
// and earlier siblings before later ones. What is drawn later lies on top.

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/rect_mask.h"

namespace platform::ui {

// One shown object as the walk meets it.
struct UiNode {
  SceneObject* object;
  const Canvas* canvas;
  glm::mat4 world;      // the object's own space to world (screen pixels)
  Rect rect;            // its rectangle in its own space
  float alpha;          // product of the alphas of the groups above and on it
  bool blocksRaycasts;  // false when a group on it or above lets hits pass
  bool clipped;         // a mask on it or above clips it ...
  Rect clip;            // ... to this, in world space (screen pixels, y up)
};

// The upright bounds of a rectangle of an object's own space, in world space.
inline Rect WorldBounds(const glm::mat4& world, const Rect& rect) {
  glm::vec2 corners[4] = {glm::vec2(world * glm::vec4(rect.min, 0.0f, 1.0f)),
                          glm::vec2(world * glm::vec4(rect.max, 0.0f, 1.0f)),
                          glm::vec2(world * glm::vec4(rect.min.x, rect.max.y, 0.0f, 1.0f)),
                          glm::vec2(world * glm::vec4(rect.max.x, rect.min.y, 0.0f, 1.0f))};
  Rect bounds{corners[0], corners[0]};
  for (glm::vec2 c : corners) {
    bounds.min = glm::min(bounds.min, c);
    bounds.max = glm::max(bounds.max, c);
  }
  return bounds;
}

// The enabled canvases on shown objects at the scene root, in draw order.
std::vector<Canvas*> RootCanvases(const Engine& engine);

// The same, for a caller that asks every frame: the roots that carry a canvas are looked for
// again only when the objects at the root or their components may have changed.
class RootCanvasList {
 public:
  const std::vector<Canvas*>& Current(const Engine& engine);

 private:
  uint64_t version_ = ~0ull;
  std::vector<SceneObject*> roots_;  // those with a canvas
  std::vector<Canvas*> canvases_;
};

namespace detail {
// A mask clips its children, not its own graphic (its frame or background): the first enabled
// one narrows `clip` (and sets `clipped`) to its bounds, as `bounds()` gives them.
template <typename Bounds>
void ClipForChildren(const SceneObject& object, Bounds bounds, bool& clipped, Rect& clip) {
  bool masked = false;
  object.ForEachUiPart<RectMask>(kRectMaskPart, [&](const RectMask* mask) {
    if (masked || !mask->enabled()) return;
    masked = true;
    const Rect own = bounds();
    clip = clipped ? Rect{glm::max(clip.min, own.min), glm::min(clip.max, own.max)} : own;
    clip.max = glm::max(clip.max, clip.min);
    clipped = true;
  });
}

template <typename Visit>
void WalkNode(SceneObject& object, const Canvas& canvas, const glm::mat4& parentWorld,
              const Rect& parentRect, float alpha, bool blocks, bool clipped, const Rect& clip,
              Visit& visit) {
  if (!object.activeSelf() || object.destroyRequested()) return;
  const Transform& transform = object.transform();
  UiNode node{&object,
              &canvas,
              parentWorld * transform.LocalMatrixIn(parentRect),
              transform.LocalRectIn(parentRect),
              alpha,
              blocks,
              clipped,
              clip};
  object.ForEachUiPart<CanvasGroup>(kCanvasGroupPart, [&](const CanvasGroup* group) {
    if (!group->enabled()) return;
    node.alpha *= group->alpha();
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
  });
  visit(node);
  bool childrenClipped = clipped;
  Rect childClip = clip;
  ClipForChildren(
      object, [&] { return WorldBounds(node.world, node.rect); }, childrenClipped, childClip);
  for (auto* child : object.children()) {
    WalkNode(*child, canvas, node.world, node.rect, node.alpha, node.blocksRaycasts,
             childrenClipped, childClip, visit);
  }
}
}  // namespace detail

// Calls visit(const UiNode&) for every shown object of every canvas, in draw order.
template <typename Visit>
void WalkCanvases(const Engine& engine, Visit&& visit) {
  for (Canvas* canvas : RootCanvases(engine)) {
    SceneObject& root = canvas->gameObject();
    detail::WalkNode(root, *canvas, glm::mat4(1.0f), Rect{}, 1.0f, true, false, Rect{}, visit);
  }
}

}  // namespace platform::ui
