/*
 * Puts the pressed look on a button, takes it off and runs its click. The pointer handlers drive
 * Press and Unpress, which pressed_ keeps paired; Click does not depend on that look. Disabling
 * the component or its interactivity also ends a press.
 */
#include "platform/ui/button.h"

#include "platform/scene_object.h"

namespace platform::ui {

Graphic* Button::target() const {
  if (auto* graphic = targetGraphic_.get()) return graphic;
  return gameObject().GetComponent<Graphic>();
}

void Button::OnDisable() {
  // A dialog closed under a finger must not come back looking pressed.
  Unpress();
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) Unpress();
}

void Button::Press() {
  // A second finger must not save the tinted look as the one to restore.
  if (pressed_) return;
  pressed_ = true;
  Graphic* graphic = target();
  if (!graphic) return;
  restColor_ = graphic->color();
  restScale_ = graphic->gameObject().transform().localScale;
  const Color& t = pressedTint_;
  // With the default tint and scale, a red of 0.5 becomes 0.4 and a scale of 1 becomes 0.95.
  graphic->SetColor(
      {restColor_.r * t.r, restColor_.g * t.g, restColor_.b * t.b, restColor_.a * t.a});
  graphic->gameObject().transform().localScale =
      glm::vec3(restScale_.x * pressedScale_, restScale_.y * pressedScale_, restScale_.z);
}

void Button::Unpress() {
  if (!pressed_) return;
  pressed_ = false;
  Graphic* graphic = target();
  if (!graphic) return;
  graphic->SetColor(restColor_);
  graphic->gameObject().transform().localScale = restScale_;
}

void Button::OnPointerDown(PointerEventData&) {
  if (interactable_) Press();
}

void Button::OnPointerUp(PointerEventData&) {
  Unpress();
}

void Button::OnPointerClick(PointerEventData&) {
  Click();
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // The action may load another scene or hide this button: listeners are copied first.
  auto listeners = listeners_;
  onClick_();
  for (auto& listener : listeners) listener();
}

}  // namespace platform::ui
