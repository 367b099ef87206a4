#include "platform/ui/ui_tree.h"

#include <algorithm>

namespace platform::ui {

std::vector<Canvas*> RootCanvases(const Engine& engine) {
  std::vector<Canvas*> canvases;
  for (SceneObject* root : engine.RootObjects()) {
    if (!root->activeSelf() || root->destroyRequested()) continue;
    root->ForEachUiPart<Canvas>(kCanvasPart, [&](Canvas* canvas) {
      if (canvas->enabled()) canvases.push_back(canvas);
    });
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return canvases;
}

}  // namespace platform::ui
