#include "platform/ui/raycast.h"

#include <algorithm>

#include "platform/ui/affine.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

namespace {

// Calls hit(const RaycastHit&) for every hit, bottommost first.
template <typename Hit>
void ForEachHit(const std::vector<Canvas*>& rootCanvases, glm::vec2 screenPoint, Hit&& hit) {
  // The point in world space, worked out once per canvas rather than for every graphic.
  const Canvas* pointCanvas = nullptr;
  const UiCamera* camera = nullptr;
  glm::vec2 world = screenPoint;
  WalkCanvasesForHits(rootCanvases, [&](const UiNode& node) {
    if (!(node.object->uiParts() & kGraphicPart)) return;
    if (node.canvas != pointCanvas) {
      pointCanvas = node.canvas;
      camera = pointCanvas->worldCamera();
      world = camera ? camera->ScreenToWorld(screenPoint) : screenPoint;
    }
    if (node.clipped && !node.clip.Contains(world)) return;
    std::optional<glm::vec2> local;
    bool inverted = false;
    bool done = false;
    node.object->ForEachUiPart<Graphic>(kGraphicPart, [&](Graphic* graphic) {
      if (done || !graphic->enabled() || !graphic->raycastTarget()) return;
      if (!inverted) {
        inverted = true;
        if (auto inverse = Affine2::From(node.world).Inverse()) local = inverse->Apply(world);
      }
      if (!local || !node.rect.Contains(*local)) {
        done = true;
        return;
      }
      if (graphic->HitTest(screenPoint, camera)) {
        hit(RaycastHit{node.object, graphic, camera});
        done = true;  // one hit per object
      }
    });
  });
}

}  // namespace

std::vector<RaycastHit> RaycastAll(const Engine& engine, glm::vec2 screenPoint) {
  std::vector<RaycastHit> hits;
  ForEachHit(RootCanvases(engine), screenPoint,
             [&](const RaycastHit& hit) { hits.push_back(hit); });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::optional<RaycastHit> Raycast(const Engine& engine, glm::vec2 screenPoint) {
  return Raycast(RootCanvases(engine), screenPoint);
}

std::optional<RaycastHit> Raycast(const std::vector<Canvas*>& rootCanvases, glm::vec2 screenPoint) {
  std::optional<RaycastHit> topmost;
  ForEachHit(rootCanvases, screenPoint, [&](const RaycastHit& hit) { topmost = hit; });
  return topmost;
}

}  // namespace platform::ui
