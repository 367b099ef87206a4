/*
 * Works out each time how far the object must rise for its focused field to clear the keyboard,
 * then moves it by the difference from the shift already applied.
 */
#include "platform/ui/keyboard_avoid.h"

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {

void KeyboardAvoid::Apply() {
  const float keyboard = input::TextInputActive() ? screen::OnScreenKeyboardHeight() : 0.0f;
  InputField* focused = nullptr;
  if (keyboard > 0.0f) {
    for (auto* field : gameObject().GetComponentsInChildren<InputField>(true)) {
      if (field->isFocused()) focused = field;
    }
  }
  if (!focused) {
    Place(0.0f);
    return;
  }
  float scale = 1.0f;
  // The walk goes up to the root, so the outermost canvas decides the scale.
  for (SceneObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) scale = canvas->scaleFactor();
  }
  if (scale <= 0.0f) scale = 1.0f;
  // Where the field's bottom edge would be without the shift, in screen pixels.
  auto& field = focused->gameObject().transform();
  const float bottom = WorldBounds(field.WorldMatrix(), field.LocalRect()).min.y - shift_ * scale;
  // With a keyboard of 300 pixels, margin 16, scale 2 and bottom 250, the overlap is 82 pixels, a
  // shift of 41 units.
  const float overlap = keyboard + margin_ * scale - bottom;
  Place(overlap > 0.0f ? overlap / scale : 0.0f);
}

void KeyboardAvoid::Place(float shift) {
  if (shift == shift_) return;
  RectLayout& rect = gameObject().transform().EnsureRect();
  // Adding the difference preserves position changes made elsewhere.
  rect.anchoredPosition.y += shift - shift_;
  shift_ = shift;
}

}  // namespace platform::ui
