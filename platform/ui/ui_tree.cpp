/*
 * Gathers the enabled canvases of active root objects, lowest sorting order first. Both entry
 * points share one collecting step, run either over all root objects or over a kept list of
 * canvas-bearing roots.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

namespace platform::ui {
namespace {

void CollectRootCanvases(const std::vector<SceneObject*>& roots, std::vector<Canvas*>& canvases) {
  canvases.clear();
  for (SceneObject* root : roots) {
    if (!root->activeSelf() || root->destroyRequested()) continue;
    root->ForEachUiPart<Canvas>(kCanvasPart, [&](Canvas* canvas) {
      if (canvas->enabled()) canvases.push_back(canvas);
    });
  }
  auto drawnEarlier = [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  };
  // A stable insertion sort: a handful of canvases, asked several times a frame, and
  // std::stable_sort would take a buffer each time.
  for (size_t i = 1; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    size_t at = i;
    // Only a strictly lower order moves forward, so equals keep hierarchy order: 2, 0, 0 becomes
    // 0, 0, 2 with the zeros unswapped.
    for (; at > 0 && drawnEarlier(canvas, canvases[at - 1]); --at) canvases[at] = canvases[at - 1];
    canvases[at] = canvas;
  }
}

}  // namespace

std::vector<Canvas*> RootCanvases(const Engine& engine) {
  std::vector<Canvas*> canvases;
  CollectRootCanvases(engine.RootObjects(), canvases);
  return canvases;
}

const std::vector<Canvas*>& RootCanvasList::Current(const Engine& engine) {
  if (version_ != engine.RootsVersion()) {
    roots_.clear();
    for (SceneObject* root : engine.Roots()) {
      if (root->uiParts() & kCanvasPart) roots_.push_back(root);
    }
    version_ = engine.RootsVersion();
  }
  // Collected on every call, as activity and sorting order are not kept; the next call refills the
  // returned list.
  CollectRootCanvases(roots_, canvases_);
  return canvases_;
}

}  // namespace platform::ui
