#pragma once
// A control: a graphic that looks pressed while a finger is on it and, when the press is
// released over it, runs its action (an operation of a scene component, bound by name in the
// scene file) and then every listener added by code. A button that is not interactable ignores
// presses. The pressed look (a darker tint and a slight shrink) is laid over whatever colour
// and scale the graphic has when the press begins, and taken off exactly at the release, so
// code that tints the graphic meanwhile keeps its say.
//
//   {"type": "Button", "fields": {"onClick": {"ref": "Match", "call": "PauseGame"}}}
//
// The graphic is the one on the same object unless `targetGraphic` names another.

#include <functional>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool pressed() const { return pressed_; }
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Runs the click as a release over the button would (the autoplay bot presses for real).
  void Click();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

  static void DeclareFields(Fields<Button>& f) {
    f.Add("onClick", &Button::onClick_)
        .Add("targetGraphic", &Button::targetGraphic_)
        .Add("interactable", &Button::interactable_)
        .Add("pressedTint", &Button::pressedTint_)
        .Add("pressedScale", &Button::pressedScale_);
  }

 protected:
  void OnDisable() override;

 private:
  Graphic* target() const;
  void Press();
  void Unpress();

  Action onClick_;
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  Color pressedTint_{0.8f, 0.8f, 0.8f, 1.0f};
  float pressedScale_ = 0.95f;

  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  Color restColor_;  // the graphic's colour and scale when the press began
  glm::vec3 restScale_{1.0f};
};

}  // namespace platform::ui
