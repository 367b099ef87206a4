/*
 * Binds each interface component type to the string that scenes know it by, all in one registry
 * passed in by the caller. TextLabel, declared outside the ui folder, is registered along with the
 * rest.
 */
#include "platform/ui/ui_components.h"

#include "platform/text_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/keyboard_avoid.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/safe_area_padding.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/vector_clip.h"

namespace platform::ui {

void RegisterUiComponents(ComponentRegistry& registry) {
  // The strings, not the C++ class names, are what scenes refer to: a class can be renamed freely,
  // but changing its string breaks scenes that use it.
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<UiCamera>("UiCamera");
  registry.Register<Graphic>("Graphic");
  registry.Register<Image>("Image");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<Button>("Button");
  registry.Register<SafeAreaPadding>("SafeAreaPadding");
  registry.DeclareUpdateFollowsState<SafeAreaPadding>();  // the screen's insets and scale
  registry.Register<VectorClip>("VectorClip");
  registry.Register<InputField>("InputField");
  registry.Register<RectMask>("RectMask");
  registry.Register<ScrollRect>("ScrollRect");
  registry.Register<KeyboardAvoid>("KeyboardAvoid");
}

}  // namespace platform::ui
