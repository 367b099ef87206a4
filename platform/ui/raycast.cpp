#include "platform/ui/raycast.h"

#include "platform/ui/affine.h"
#include "platform/ui/plane_rows.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

namespace {

// As WorldBounds, from the rows.
Rect PlaneBounds(const PlaneRows& world, const Rect& rect) {
  auto apply = [&](glm::vec2 p) {
    return (world.column[0] * p.x + world.column[1] * p.y) +
           (world.column[2] * 0.0f + world.column[3] * 1.0f);
  };
  glm::vec2 corners[4] = {apply(rect.min), apply(rect.max), apply({rect.min.x, rect.max.y}),
                          apply({rect.max.x, rect.min.y})};
  Rect bounds{corners[0], corners[0]};
  for (glm::vec2 c : corners) {
    bounds.min = glm::min(bounds.min, c);
    bounds.max = glm::max(bounds.max, c);
  }
  return bounds;
}

// What the hit walk keeps of a shown object (see UiNode).
struct HitNode {
  SceneObject* object;
  const Canvas* canvas;
  PlaneRows world;
  Rect rect;
  bool clipped;
  Rect clip;
};

// Whether any of the object's own graphics may take a hit.
bool HasHitTarget(SceneObject& object) {
  if (!(object.uiParts() & kGraphicPart)) return false;
  bool any = false;
  object.ForEachUiPart<Graphic>(kGraphicPart, [&](const Graphic* graphic) {
    any = any || (graphic->enabled() && graphic->raycastTarget());
  });
  return any;
}

// The walk of WalkCanvases backwards, topmost first: later siblings before earlier ones,
// children before their parent, leaving out the objects that let hits pass (blocksRaycasts
// false) and all under them. It ends when visit answers true.
template <typename Visit>
bool WalkForHits(SceneObject& object, const Canvas& canvas, const PlaneRows& parentWorld,
                 const Rect& parentRect, bool clipped, const Rect& clip, Visit& visit) {
  if (!object.activeSelf() || object.destroyRequested()) return false;
  const auto& children = object.children();
  // A leaf with nothing to hit need not be placed: most of a card's parts are pictures that
  // let hits through to the card.
  if (children.empty() && !HasHitTarget(object)) return false;
  const Transform& transform = object.transform();
  bool blocks = true;
  object.ForEachUiPart<CanvasGroup>(kCanvasGroupPart, [&](const CanvasGroup* group) {
    if (group->enabled()) blocks = blocks && group->blocksRaycasts();
  });
  // Nothing at or under an object that lets hits pass can be hit.
  if (!blocks) return false;
  HitNode node{&object,
               &canvas,
               WorldRows(parentWorld, transform, parentRect),
               transform.LocalRectIn(parentRect),
               clipped,
               clip};
  bool childrenClipped = clipped;
  Rect childClip = clip;
  detail::ClipForChildren(
      object, [&] { return PlaneBounds(node.world, node.rect); }, childrenClipped, childClip);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (WalkForHits(**it, canvas, node.world, node.rect, childrenClipped, childClip, visit)) {
      return true;
    }
  }
  return visit(node);
}

// Calls hit(const RaycastHit&) for every hit, topmost first, until it answers true.
template <typename Hit>
void ForEachHit(const std::vector<Canvas*>& rootCanvases, glm::vec2 screenPoint, Hit&& hit) {
  // The point in world space, worked out once per canvas rather than for every graphic.
  const Canvas* pointCanvas = nullptr;
  const UiCamera* camera = nullptr;
  glm::vec2 world = screenPoint;
  auto visit = [&](const HitNode& node) {
    if (!(node.object->uiParts() & kGraphicPart)) return false;
    if (node.canvas != pointCanvas) {
      pointCanvas = node.canvas;
      camera = pointCanvas->worldCamera();
      world = camera ? camera->ScreenToWorld(screenPoint) : screenPoint;
    }
    if (node.clipped && !node.clip.Contains(world)) return false;
    std::optional<glm::vec2> local;
    bool inverted = false;
    bool done = false;
    bool stop = false;
    node.object->ForEachUiPart<Graphic>(kGraphicPart, [&](Graphic* graphic) {
      if (done || !graphic->enabled() || !graphic->raycastTarget()) return;
      if (!inverted) {
        inverted = true;
        if (auto inverse = node.world.ToAffine().Inverse()) local = inverse->Apply(world);
      }
      if (!local || !node.rect.Contains(*local)) {
        done = true;
        return;
      }
      if (graphic->HitTest(screenPoint, camera)) {
        stop = hit(RaycastHit{node.object, graphic, camera});
        done = true;  // one hit per object
      }
    });
    return stop;
  };
  auto walk = [&](Canvas* canvas) {
    return WalkForHits(canvas->gameObject(), *canvas, kIdentityRows, Rect{}, false, Rect{}, visit);
  };
  for (auto it = rootCanvases.rbegin(); it != rootCanvases.rend(); ++it) {
    if (walk(*it)) return;
  }
}

}  // namespace

std::vector<RaycastHit> RaycastAll(const Engine& engine, glm::vec2 screenPoint) {
  std::vector<RaycastHit> hits;
  ForEachHit(RootCanvases(engine), screenPoint, [&](const RaycastHit& hit) {
    hits.push_back(hit);
    return false;
  });
  return hits;
}

std::optional<RaycastHit> Raycast(const Engine& engine, glm::vec2 screenPoint) {
  return Raycast(RootCanvases(engine), screenPoint);
}

std::optional<RaycastHit> Raycast(const std::vector<Canvas*>& rootCanvases, glm::vec2 screenPoint) {
  // Topmost first, so the walk ends at the first hit: a drag's pointer is mostly over what was
  // drawn last, and the rest of the tree need not be looked at.
  std::optional<RaycastHit> topmost;
  ForEachHit(rootCanvases, screenPoint, [&](const RaycastHit& hit) {
    topmost = hit;
    return true;
  });
  return topmost;
}

}  // namespace platform::ui
