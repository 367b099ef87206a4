// Hit testing and pointer events: the topmost graphic under the pointer, what lets hits pass,
// the order of a drag and drop, the drag threshold, the multi-touch switch and the frame's input
// queries. Points are named by what they press.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raycast.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::ui::CanvasGroup;
using platform::ui::Graphic;
using platform::ui::PointerEventData;
using platform::ui::RectLayout;
namespace input = platform::input;

// One list for all recorders, so that the order of events across different objects can be
// compared. The fixture clears it, and so do tests that check several runs.
std::vector<std::string> gEvents;

// Notes every pointer event as "<object>.<event>"; a dragged card lets hits pass, as the game's
// cards do, so that the drop reaches what lies below.
class Recorder : public platform::Component,
                 public platform::ui::IPointerDownHandler,
                 public platform::ui::IPointerUpHandler,
                 public platform::ui::IPointerClickHandler,
                 public platform::ui::IBeginDragHandler,
                 public platform::ui::IDragHandler,
                 public platform::ui::IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData& data) override {
    Note("beginDrag");
    // The group is optional: recorders are also put on objects without one, such as the
    // background.
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(false);
    EXPECT_EQ(data.pointerDrag.get(), &gameObject());
  }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  // Blocking is restored only here, after the drop. If it came back before the drop was resolved,
  // the dragged card would be hit in place of the pile under it.
  void OnEndDrag(PointerEventData&) override {
    Note("endDrag");
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(true);
  }

 private:
  void Note(const char* event) { gEvents.push_back(gameObject().name() + "." + event); }
};

class DropRecorder : public platform::Component, public platform::ui::IDropHandler {
 public:
  void OnDrop(PointerEventData& data) override {
    gEvents.push_back(gameObject().name() + ".drop");
    dropped = data.pointerDrag;
  }
  // Stays empty until a drop arrives, which is how a test tells that none did.
  platform::Ref<SceneObject> dropped;
};

// Takes hits on the left half of its rectangle only.
class LeftHalf : public Graphic {
 public:
  bool HitTest(glm::vec2 screenPoint, const platform::ui::UiCamera* camera) const override {
    auto local =
        platform::ui::ScreenPointToLocalPointInRectangle(gameObject(), screenPoint, camera);
    // Local x is measured from the pivot, so with the centred pivot used below a negative x is the
    // left half. A point that cannot be converted is no hit.
    return local && local->x < 0;
  }
};

// Draws nothing and takes every hit inside its rectangle.
class Invisible : public Graphic {
 public:
  // Ignores the point: the raycast itself has already limited hits to the rectangle.
  bool HitTest(glm::vec2, const platform::ui::UiCamera*) const override { return true; }
  void PopulateMesh(platform::ui::Mesh& mesh) const override { mesh.Clear(); }
};

// A 1080 x 1920 screen and canvas (one canvas unit is one pixel; the screen centre is the
// root's origin): a background, a pile at the top and a card with a symbol at the bottom.
class UiEvents : public ::testing::Test {
 protected:
  // Screen y runs upward. The pile covers x 440 to 640 and y 1120 to 1400, the card x 465 to 615
  // and y 355 to 565, so this point is clear of both.
  static constexpr glm::vec2 kOnBackground{100, 1800};
  static constexpr glm::vec2 kOnPile{540, 1260};
  // Chosen for the card moved over the pile: 50 from the centre is outside the symbol, which
  // reaches 30, but inside the card, which reaches 75, and the pile, which reaches 100.
  static constexpr glm::vec2 kOnPileOffCentre{540 + 50, 1260};
  static constexpr glm::vec2 kOnCard{540 + 60, 460};
  static constexpr glm::vec2 kOnSymbol{540, 460};
  static constexpr glm::vec2 kOffScreen{-50, -50};

  UiEvents() {
    input::Reset();
    gEvents.clear();
    root_ = &engine_.CreateObject("Root");
    root_->AddComponent<platform::ui::Canvas>();
    // The braces give anchorMin, anchorMax, pivot, position and size. Siblings are drawn in the
    // order they are made, so the background must come first to lie under the pile and the card.
    background_ = &Add("Background", *root_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    background_->AddComponent<Graphic>();
    pile_ = &Add("Pile", *root_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 280}});
    pile_->AddComponent<Graphic>();
    drop_ = &pile_->AddComponent<DropRecorder>();
    card_ = &Add("Card", *root_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {150, 210}});
    card_->AddComponent<Graphic>();
    card_->AddComponent<CanvasGroup>();
    card_->AddComponent<Recorder>();
    // The symbol has a graphic but no recorder: it takes the hit, and the event climbs to the
    // card, so tests that press it expect events named Card.
    symbol_ = &Add("Symbol", *card_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}});
    symbol_->AddComponent<platform::ui::Image>();
  }
  SceneObject& Add(const char* name, SceneObject& parent, const RectLayout& rect) {
    SceneObject& object = engine_.CreateObject(name, &parent);
    object.transform().rect = rect;
    return object;
  }
  // Asks the raycast directly, so changes to the scene count without running a frame.
  std::string TopmostAt(glm::vec2 point) {
    auto hit = platform::ui::Raycast(engine_, point);
    return hit ? hit->object->name() : "nothing";
  }
  // Presses on the card, drags by `path` steps (one frame each) and releases at the last one.
  void DragCard(std::initializer_list<glm::vec2> path) {
    input::InjectPress(kOnCard);
    engine_.RunFrame();
    // Starts at the press point, so an empty path would release where it pressed.
    glm::vec2 last = kOnCard;
    for (glm::vec2 point : path) {
      input::InjectMove(point);
      engine_.RunFrame();
      last = point;
    }
    input::InjectRelease(last);
    engine_.RunFrame();
  }

  Engine engine_;
  // Declared after the engine it is given, so that it is destroyed before it.
  platform::ui::UiSystem ui_{engine_, {1080, 1920}};
  SceneObject* root_ = nullptr;
  SceneObject* background_ = nullptr;
  SceneObject* pile_ = nullptr;
  SceneObject* card_ = nullptr;
  SceneObject* symbol_ = nullptr;
  DropRecorder* drop_ = nullptr;
};

TEST_F(UiEvents, TheTopmostGraphicUnderThePointerIsHit) {
  struct Case {
    const char* point;
    glm::vec2 at;
    const char* topmost;
  } cases[] = {
      {"on the background", kOnBackground, "Background"},
      {"on the pile", kOnPile, "Pile"},
      {"on the card, beside its symbol", kOnCard, "Card"},
      {"on the symbol, a child drawn over the card", kOnSymbol, "Symbol"},
      {"off the screen", kOffScreen, "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(TopmostAt(c.at), c.topmost) << c.point;

  // A later sibling lies on top: the card, moved over the pile, is hit there.
  card_->transform().rect->anchoredPosition = {0, 300};
  EXPECT_EQ(TopmostAt(kOnPileOffCentre), "Card");
  // The order becomes background, card, pile, so at the same point the pile now covers the card.
  card_->SetSiblingIndex(1);  // now drawn before the pile
  EXPECT_EQ(TopmostAt(kOnPileOffCentre), "Pile");
}

TEST_F(UiEvents, HitsPassWhatDoesNotTakeThemAndHiddenObjectsAreNeverHit) {
  struct Case {
    const char* change;
    std::function<void()> apply;
    const char* topmostOnSymbol;
  } cases[] = {
      {"the symbol does not catch hits",
       [&] { symbol_->GetComponent<platform::ui::Image>()->SetRaycastTarget(false); }, "Card"},
      {"the card's group lets hits pass, for its children too",
       [&] { card_->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "Background"},
      {"the card is hidden", [&] { card_->SetActive(false); }, "Background"},
      {"the symbol's graphic is switched off",
       [&] { symbol_->GetComponent<platform::ui::Image>()->SetEnabled(false); }, "Card"},
      {"the whole canvas is hidden", [&] { root_->SetActive(false); }, "nothing"},
  };
  for (const auto& c : cases) {
    // The cases share one scene, so each change is undone after its check by setting all the
    // switches back, whichever one was turned. Otherwise a card hidden by one case would hide the
    // symbol from the next.
    c.apply();
    EXPECT_EQ(TopmostAt(kOnSymbol), c.topmostOnSymbol) << c.change;
    // Undo.
    symbol_->GetComponent<platform::ui::Image>()->SetRaycastTarget(true);
    symbol_->GetComponent<platform::ui::Image>()->SetEnabled(true);
    card_->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    card_->SetActive(true);
    root_->SetActive(true);
  }
}

TEST_F(UiEvents, PartsAndCanvasesAddedAfterTheFirstHitsCountAtOnce) {
  SceneObject& badge = Add("Badge", *pile_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The badge covers the pile but has no graphic yet, so it cannot be hit. This search also runs
  // before the graphic is added, so anything kept from it has to be brought up to date.
  EXPECT_EQ(TopmostAt(kOnPile), "Pile");
  badge.AddComponent<Graphic>();
  EXPECT_EQ(TopmostAt(kOnPile), "Badge");
  // The group covers its children too: the badge lets the hit pass along with the pile.
  pile_->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(TopmostAt(kOnPile), "Background");

  // The event system, which keeps the canvases it found, sees a canvas that came later.
  input::InjectPress(kOnBackground);
  // This first press makes the event system look up the canvases while only the root's exists, so
  // the overlay below really does come later.
  engine_.RunFrame();
  input::InjectRelease(kOnBackground);
  engine_.RunFrame();
  SceneObject& overlayRoot = engine_.CreateObject("OverlayRoot");
  // The higher sorting order puts this canvas over the root's, whose background covers the same
  // point.
  overlayRoot.AddComponent<platform::ui::Canvas>().SetSortingOrder(1);
  Add("Overlay", overlayRoot, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
      .AddComponent<Graphic>();
  input::InjectPress(kOnBackground);
  engine_.RunFrame();
  // The finger is still down, so its pointer data can be read after the frame.
  const auto* pointer = ui_.events().Pointer(0);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->pointerCurrentRaycast.get(), overlayRoot.Find("Overlay"));
}

TEST_F(UiEvents, AGraphicsOwnHitTestDecidesInsideItsRectangle) {
  SceneObject& half =
      Add("Half", *root_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  half.AddComponent<LeftHalf>();
  // The rectangle covers x 440 to 640. At 490 the local x is -50, a hit; at 590 it is +50, so the
  // hit passes to the background although the point is inside.
  EXPECT_EQ(TopmostAt({540 - 50, 960}), "Half");
  EXPECT_EQ(TopmostAt({540 + 50, 960}), "Background");

  // An element that draws nothing still catches hits, but only inside its rectangle.
  SceneObject& invisible = Add("Invisible", *root_, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
  invisible.AddComponent<Invisible>();
  platform::ui::Mesh mesh;
  invisible.GetComponent<Invisible>()->PopulateMesh(mesh);
  EXPECT_TRUE(mesh.empty());
  EXPECT_EQ(TopmostAt({150, 150}), "Invisible");
  // The rectangle ends at x 300. HitTest would accept this point too, so the rectangle is what
  // keeps it out.
  EXPECT_EQ(TopmostAt({350, 150}), "Background");
}

TEST_F(UiEvents, ADropReachesTheTargetBeforeTheDragEnds) {
  // The first step is exactly the 10 pixel threshold, so it brings beginDrag and the first drag in
  // one frame; the second step brings only a drag.
  DragCard({kOnCard + glm::vec2(0, 10), kOnPile});
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"Card.down", "Card.beginDrag", "Card.drag", "Card.drag",
                                      "Card.up", "Pile.drop", "Card.endDrag"}));
  EXPECT_EQ(drop_->dropped.get(), card_);
}

TEST_F(UiEvents, ADropClimbsFromTheHitChildToTheTarget) {
  // This card has a graphic but no drop handler and covers the pile's centre, so it takes the hit
  // and the drop has to climb to its parent.
  SceneObject& top =
      Add("TopCard", *pile_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 210}});
  top.AddComponent<platform::ui::Image>();
  DragCard({kOnPile});
  EXPECT_EQ(gEvents.back(), "Card.endDrag");
  EXPECT_EQ(gEvents[gEvents.size() - 2], "Pile.drop");
}

TEST_F(UiEvents, AReleaseOverNoTargetEndsTheDragOnly) {
  // The background has no drop handler, nor has its parent, so no drop is sent; and since the
  // pointer was dragged, there is no click either.
  DragCard({kOnBackground});
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Card.down", "Card.beginDrag", "Card.drag",
                                               "Card.up", "Card.endDrag"}));
  EXPECT_FALSE(drop_->dropped);
}

TEST_F(UiEvents, ADragBeginsExactlyAtTheThreshold) {
  // The cases below are worked out for this value and would test the wrong distances if it
  // changed.
  ASSERT_EQ(ui_.events().dragThreshold(), 10.0f);
  struct Case {
    const char* move;
    glm::vec2 by;
    std::vector<std::string> events;
  } cases[] = {
      {"one pixel below the threshold", {0, 9}, {"Card.down", "Card.up", "Card.click"}},
      {"exactly the threshold",
       {0, 10},
       {"Card.down", "Card.beginDrag", "Card.drag", "Card.up", "Card.endDrag"}},
      {"exactly the threshold, diagonally",
       {6, -8},
       {"Card.down", "Card.beginDrag", "Card.drag", "Card.up", "Card.endDrag"}},
  };
  for (const auto& c : cases) {
    gEvents.clear();
    // Each case needs the previous drag to have ended, since that makes the card's group block
    // hits again and lets the next press reach it.
    DragCard({kOnCard + c.by});
    EXPECT_EQ(gEvents, c.events) << c.move;
  }
}

TEST_F(UiEvents, AClickNeedsTheReleaseOverThePressedObject) {
  // Press and release come in the same frame, and both are still handled, in order.
  input::InjectPress(kOnSymbol);
  input::InjectRelease(kOnSymbol);
  engine_.RunFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));

  // Released off the card without a drag (the background takes no drags): no click.
  gEvents.clear();
  background_->AddComponent<Recorder>();
  input::InjectPress(kOnBackground);
  input::InjectRelease(kOnCard);
  engine_.RunFrame();
  // The up goes to the object that was pressed, not to the card under the release, and neither
  // object gets a click.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Background.down", "Background.up"}));
}

TEST_F(UiEvents, ADraggedObjectDestroyedMidDragGetsNoFurtherEvents) {
  input::InjectPress(kOnCard);
  // Twenty pixels is past the threshold, so the drag is under way when the card is destroyed.
  input::InjectMove(kOnCard + glm::vec2(0, 20));
  engine_.RunFrame();
  engine_.Destroy(*card_);
  engine_.RunFrame();
  // Forgets what was noted up to the destruction. The pile would note a drop in the same list, so
  // an empty list at the end also shows that it got none.
  gEvents.clear();
  input::InjectMove(kOnPile);
  input::InjectRelease(kOnPile);
  engine_.RunFrame();
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(UiEvents, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  SceneObject& other = Add("Other", *root_, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  other.AddComponent<Graphic>();
  other.AddComponent<Recorder>();
  glm::vec2 onOther{100, 100};

  input::SetMultiTouchEnabled(false);
  input::InjectPress(kOnCard, 0);
  input::InjectPress(onOther, 1);
  // Forty pixels would start a drag if this finger counted. Its whole press, move and release fall
  // while finger 0 is down, so nothing may be noted for the other object.
  input::InjectMove(onOther + glm::vec2(0, 40), 1);
  input::InjectRelease(onOther, 1);
  input::InjectRelease(kOnCard, 0);
  engine_.RunFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));
  // Once the first finger lifted, the next one is the first again.
  gEvents.clear();
  // Still finger 1: what counts is that no other finger is down, not the finger's number.
  input::InjectPress(onOther, 1);
  input::InjectRelease(onOther, 1);
  engine_.RunFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Other.down", "Other.up", "Other.click"}));

  gEvents.clear();
  input::SetMultiTouchEnabled(true);
  input::InjectPress(kOnCard, 0);
  input::InjectPress(onOther, 1);
  engine_.RunFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Card.down", "Other.down"}));
}

TEST_F(UiEvents, TheFramesInputQueriesDescribeThatFrameOnly) {
  input::InjectPress({10, 20});
  input::InjectRelease({30, 40});
  input::InjectBackKey();
  engine_.RunFrame();
  EXPECT_TRUE(input::PrimaryButtonDown());
  // Down and up tell what happened during the frame, so both can be true, while held tells the
  // state at its end, so it is false. The position is that of the last event.
  EXPECT_TRUE(input::PrimaryButtonUp());
  EXPECT_FALSE(input::PrimaryButtonHeld());
  EXPECT_TRUE(input::BackKeyDown());
  EXPECT_EQ(input::PrimaryPosition(), glm::vec2(30, 40));

  // A frame without input clears the down, up and back key answers but keeps the last position.
  engine_.RunFrame();
  EXPECT_FALSE(input::PrimaryButtonDown());
  EXPECT_FALSE(input::PrimaryButtonUp());
  EXPECT_FALSE(input::BackKeyDown());
  EXPECT_EQ(input::PrimaryPosition(), glm::vec2(30, 40));

  // The mouse drives the primary pointer too; a second finger does not.
  input::Inject({input::EventKind::PointerDown, input::PointerSource::Mouse, 0, {5, 6}});
  input::InjectPress({70, 80}, 3);
  engine_.RunFrame();
  EXPECT_TRUE(input::PrimaryButtonDown());
  EXPECT_TRUE(input::PrimaryButtonHeld());
}

TEST_F(UiEvents, ShownInterfaceObjectsAreFoundByTag) {
  card_->SetTag("Card");
  pile_->SetTag("Card");
  EXPECT_EQ(engine_.FindObjectsWithTag("Card").size(), 2u);
  card_->SetActive(false);
  // Hidden objects are left out of the search although the card keeps its tag.
  EXPECT_EQ(engine_.FindObjectsWithTag("Card"), std::vector<SceneObject*>{pile_});
  // Tags given, changed or taken away after a search are seen by the next one.
  pile_->SetTag("Pile");
  SceneObject& late = engine_.CreateObject("Late");
  late.SetTag("Card");
  // The card is still hidden and the pile has changed its tag, so only the late object is left.
  EXPECT_EQ(engine_.FindObjectsWithTag("Card"), std::vector<SceneObject*>{&late});
  EXPECT_EQ(engine_.FindObjectsWithTag("Pile"), std::vector<SceneObject*>{pile_});
  late.SetTag("");
  EXPECT_TRUE(engine_.FindObjectsWithTag("Card").empty());
}

}  // namespace
