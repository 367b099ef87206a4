#pragma once
// Which graphics lie under a screen point: those shown, enabled, taking hits (raycastTarget),
// not under a group that lets hits pass, whose rectangle holds the point and whose own hit test
// accepts it.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Canvas;

struct RaycastHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  const UiCamera* camera = nullptr;  // of the hit graphic's canvas
};

// Every hit, topmost first.
std::vector<RaycastHit> RaycastAll(const Engine& engine, glm::vec2 screenPoint);
// The topmost hit.
std::optional<RaycastHit> Raycast(const Engine& engine, glm::vec2 screenPoint);
// The same over root canvases already found, in draw order (RootCanvases, RootCanvasList).
std::optional<RaycastHit> Raycast(const std::vector<Canvas*>& rootCanvases, glm::vec2 screenPoint);

}  // namespace platform::ui
