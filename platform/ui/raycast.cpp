#include "platform/ui/raycast.h"

#include <algorithm>

#include "platform/ui/affine.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

std::vector<RaycastHit> RaycastAll(const Engine& engine, glm::vec2 screenPoint) {
  std::vector<RaycastHit> hits;
  WalkCanvasesForHits(engine, [&](const UiNode& node) {
    if (!(node.object->uiParts() & kGraphicPart)) return;
    const UiCamera* camera = node.canvas->worldCamera();
    glm::vec2 world = camera ? camera->ScreenToWorld(screenPoint) : screenPoint;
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
        hits.push_back(RaycastHit{node.object, graphic, camera});
        done = true;  // one hit per object
      }
    });
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::optional<RaycastHit> Raycast(const Engine& engine, glm::vec2 screenPoint) {
  auto hits = RaycastAll(engine, screenPoint);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace platform::ui
