#pragma once
// Keeps a focused text field above the on-screen keyboard: while a field inside this object has
// the focus and the keyboard (screen::OnScreenKeyboardHeight) would cover it, the object moves
// up by the overlap plus a margin in canvas units; it moves back when the focus goes.
//
//   {"type": "KeyboardAvoid", "fields": {"margin": 16}}

#include "platform/component.h"
#include "platform/component_registry.h"

namespace platform::ui {

class KeyboardAvoid : public Component {
 public:
  static void DeclareFields(Fields<KeyboardAvoid>& f) { f.Add("margin", &KeyboardAvoid::margin_); }

  // How far the object stands raised now, in its parent's units.
  float shift() const { return shift_; }

 protected:
  void Update() override { Apply(); }
  // Focus and text entry change only through input, which runs its frame anyway.
  int64_t UpdateIdleUntil() const override { return kUpdateFollowsState; }
  void OnDisable() override { Place(0.0f); }

 private:
  void Apply();
  void Place(float shift);

  float margin_ = 16.0f;
  float shift_ = 0.0f;
};

}  // namespace platform::ui
