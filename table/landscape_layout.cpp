#include "table/landscape_layout.h"

#include "platform/scene_object.h"

namespace Fenzo {

void LandscapeLayout::KeepScenePlace() {
  if (_kept) return;
  _scenePlace = gameObject().transform().EnsureRect();
  _kept = true;
}

void LandscapeLayout::Apply(bool landscape) {
  // The fitter may run before this object has woken: the rectangle still holds the scene's place.
  KeepScenePlace();
  _landscape = landscape;
  platform::ui::RectLayout& rect = gameObject().transform().EnsureRect();
  rect.anchorMin = landscape ? anchor : _scenePlace.anchorMin;
  rect.anchorMax = landscape ? anchor : _scenePlace.anchorMax;
  rect.anchoredPosition = landscape ? pos : _scenePlace.anchoredPosition;
}

}  // namespace Fenzo
