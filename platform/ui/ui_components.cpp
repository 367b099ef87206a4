#include "platform/ui/ui_components.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_camera.h"

namespace platform::ui {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<UiCamera>("UiCamera");
}

}  // namespace platform::ui
