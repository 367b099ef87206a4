#pragma once
// Makes the interface component types nameable in scenes.

#include "platform/component_registry.h"

namespace platform::ui {

// Registers Canvas, CanvasGroup, UiCamera, Graphic, Image, TextLabel, Button, VectorClip,
// InputField, RectMask and ScrollRect under those names.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform::ui
