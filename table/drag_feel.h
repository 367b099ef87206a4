#pragma once
// How a drag feels, on top of the match's own drag and drop (which it never changes): the
// dragged card lifts (a soft shadow under it and a slight scale-up) and the center pile under
// it shows that it is the target, whether or not the card would fit (it is not a hint). Both
// are taken off exactly the moment the drag ends, however it ends.
//
// Scene fields: the shadow object (a picture the size of a card, kept hidden), the two piles'
// target looks (kept hidden), in pile order.

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/component_registry.h"

namespace Fenzo {

class UICard;

class DragFeel : public platform::Component {
 public:
  static constexpr float LIFTSCALE = 1.08f;
  static constexpr glm::vec2 SHADOWOFFSET{5.0f, -8.0f};  // in the card's parent's units

  static void DeclareFields(platform::Fields<DragFeel>& f) {
    f.Add("_shadow", &DragFeel::_shadow).Add("_targetLooks", &DragFeel::_targetLooks);
  }

  // The card lifted now, or nullptr.
  const UICard* lifted() const { return _lifted.get(); }

 protected:
  void Update() override;
  void OnDisable() override { Drop(); }

 private:
  void Lift(UICard& card);
  void Drop();
  void FollowCard(const UICard& card);
  void ShowTarget(const UICard& card);

  platform::Ref<platform::SceneObject> _shadow;
  std::vector<platform::Ref<platform::SceneObject>> _targetLooks;
  platform::Ref<UICard> _lifted;
  glm::vec3 _restScale{1.0f};
};

}  // namespace Fenzo
