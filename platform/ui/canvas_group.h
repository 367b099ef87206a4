#pragma once
// Settings for an object and everything under it: an alpha that multiplies theirs, and whether
// they catch pointer hits at all (a dragged card lets hits pass to the drop target below).

#include "platform/component.h"
#include "platform/component_registry.h"

namespace platform::ui {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

  static void DeclareFields(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha_).Add("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  }

 private:
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
};

}  // namespace platform::ui
