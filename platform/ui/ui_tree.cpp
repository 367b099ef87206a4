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
  // Mostly in order already; the sort would take a buffer even then.
  if (!std::is_sorted(canvases.begin(), canvases.end(), drawnEarlier)) {
    std::stable_sort(canvases.begin(), canvases.end(), drawnEarlier);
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
  CollectRootCanvases(roots_, canvases_);
  return canvases_;
}

}  // namespace platform::ui
