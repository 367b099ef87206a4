#pragma once
// The drop target over one center pile, where the local player's move happens: a dragged hand
// card released over it is checked against the pile's top card and played (glided onto the
// pile, the hand refilled, the end of the match and a stalemate looked for) or sent back with
// the wrong-drop sound. The drop arrives before the card hears that its drag ended, so once
// this target has settled the drag, the card's end of drag does nothing.

#include <cstdint>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/pointer_events.h"

namespace Fenzo {

class CardDrop : public platform::Component, public platform::ui::IDropHandler {
 public:
  static void DeclareFields(platform::Fields<CardDrop>& f) { f.Add("_id", &CardDrop::_id); }

  void OnDrop(platform::ui::PointerEventData& eventData) override;

  int32_t id() const { return _id; }

 protected:
  void Awake() override { _myRect = &gameObject(); }

 private:
  int32_t _id = 0;  // the center pile: 0 or 1
  platform::SceneObject* _myRect = nullptr;
};

}  // namespace Fenzo
