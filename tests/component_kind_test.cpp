// Component::As keeps, per type, whether a component is of a kind and where that part lies: the
// answer is the cast's, for every type asked, whichever type was asked first.

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/ui/pointer_events.h"

namespace {

using platform::Component;
using platform::ui::IDragHandler;
using platform::ui::IDropHandler;
using platform::ui::PointerEventData;

class Dragged : public Component, public IDragHandler {
 public:
  void OnDrag(PointerEventData&) override {}
};
class Plain : public Component {};
// A handler a level further down: the kind comes from a base of a base.
class DraggedAndDropped : public Dragged, public IDropHandler {
 public:
  void OnDrop(PointerEventData&) override {}
};

TEST(ComponentKind, IsAnsweredPerTypeAsTheCastWould) {
  // The drop handler lies further into the type with two handlers than the drag handler does.
  Plain plain;
  Dragged dragged;
  DraggedAndDropped both;
  // Asked in both orders, and again: an answer kept for one type never stands for another.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(plain.Is<IDragHandler>());
    EXPECT_TRUE(dragged.Is<IDragHandler>());
    EXPECT_FALSE(dragged.Is<IDropHandler>());
    EXPECT_TRUE(both.Is<IDropHandler>());
    EXPECT_TRUE(both.Is<IDragHandler>());
    EXPECT_FALSE(plain.Is<IDropHandler>());
    EXPECT_EQ(dragged.As<IDragHandler>(), dynamic_cast<IDragHandler*>(&dragged));
    EXPECT_EQ(both.As<IDragHandler>(), dynamic_cast<IDragHandler*>(&both));
    EXPECT_EQ(both.As<IDropHandler>(), dynamic_cast<IDropHandler*>(&both));
    EXPECT_EQ(plain.As<IDragHandler>(), nullptr);
  }
}

}  // namespace
