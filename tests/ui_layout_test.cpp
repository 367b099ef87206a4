// Interface rectangles: anchors, pivot, size, nesting, re-parenting that keeps the world
// position, rotation and scale about the pivot, the canvas scaler, and screen points in local
// space.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/ui/affine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_components.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::ui::Canvas;
using platform::ui::Rect;
using platform::ui::RectLayout;

// World corners of an object's rectangle (axis-aligned objects only).
Rect WorldRect(const SceneObject& object) {
  // Maps two opposite corners and sorts them, since a half turn swaps minimum and maximum. Two
  // corners are enough while the sides stay parallel to the axes; at 45 degrees the result would
  // be wrong.
  auto world = platform::ui::Affine2::From(object.transform().WorldMatrix());
  Rect local = object.transform().LocalRect();
  glm::vec2 a = world.Apply(local.min);
  glm::vec2 b = world.Apply(local.max);
  return Rect{glm::min(a, b), glm::max(a, b)};
}

// The tolerance absorbs the rounding of scales and of half turns, whose sine is not exactly zero
// in floats.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// There is no canvas here, and the parent has no parent of its own, so its anchored position is
// its world position. Tests read rectangles straight after changing them, without running a frame.
class UiLayout : public ::testing::Test {
 protected:
  UiLayout() {
    // A parent of 400 x 300 with its pivot at its centre, at world (1000, 500).
    parent_ = &engine_.CreateObject("Parent");
    RectLayout& rect = parent_->transform().EnsureRect();
    rect.sizeDelta = {400, 300};
    rect.anchoredPosition = {1000, 500};
  }
  // Without a second argument the child goes under the fixture's parent.
  SceneObject& Child(const RectLayout& layout, SceneObject* parent = nullptr) {
    SceneObject& child = engine_.CreateObject("Child", parent ? parent : parent_);
    child.transform().rect = layout;
    return child;
  }

  Engine engine_;
  SceneObject* parent_ = nullptr;
};

// The layout's values are, in order: lower anchor, upper anchor, pivot, anchored position and size
// delta.
struct LayoutCase {
  const char* name;
  RectLayout layout;
  Rect expectedWorld;
};

// The size is the anchors' span of the parent plus the size delta, and the anchored position moves
// the pivot from its place between the anchors. For the strip, the width is 400 + 0 and the height
// 0 + 60; its pivot is at the bottom, 5 above the parent's 350, so it spans y 355 to 415.
TEST_F(UiLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  // The parent spans world x 800..1200, y 350..650.
  const LayoutCase cases[] = {
      {"point anchor at the centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       {{950, 475}, {1050, 525}}},
      {"point anchor at the bottom left, pivot at its own bottom left",
       {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
       {{810, 370}, {910, 420}}},
      {"point anchor at the top right, pivot at its own top right",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
       {{1090, 580}, {1190, 630}}},
      {"stretched over the whole parent",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {{800, 350}, {1200, 650}}},
      {"stretched with a 20 inset all round",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {{820, 370}, {1180, 630}}},
      {"stretched across, a 60 high strip at the bottom",
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}},
       {{800, 355}, {1200, 415}}},
  };
  for (const auto& c : cases) {
    Rect world = WorldRect(Child(c.layout));
    ExpectNear(world.min, c.expectedWorld.min, c.name);
    ExpectNear(world.max, c.expectedWorld.max, c.name);
  }
}

TEST_F(UiLayout, NestedRectanglesFollowTheirParents) {
  // A panel stretched inside the parent with a 50 inset, and a 20 x 20 badge at its top right.
  SceneObject& panel = Child({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}});
  // The panel spans x 850 to 1150 and y 400 to 600, so the badge is centred on (1150, 600) and
  // reaches 10 to each side.
  SceneObject& badge = Child({{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}}, &panel);
  ExpectNear(panel.transform().RectSize(), {300, 200}, "panel size");
  ExpectNear(WorldRect(badge).min, {1140, 590}, "badge");
  ExpectNear(WorldRect(badge).max, {1160, 610}, "badge");

  // Growing the parent moves the badge with the panel's corner.
  parent_->transform().rect->sizeDelta = {600, 300};
  // The parent now spans x 700 to 1300 and the panel 750 to 1250, so the badge's left side is 1250
  // - 10.
  ExpectNear(WorldRect(badge).min, {1240, 590}, "badge after the parent grew");
}

TEST_F(UiLayout, ScaleAndRotationApplyAboutThePivot) {
  // Pivot at the bottom left: scaling by 2 keeps that corner in place.
  SceneObject& child = Child({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}});
  child.transform().localScale = {2, 2, 1};
  ExpectNear(WorldRect(child).min, {1000, 500}, "scaled");
  ExpectNear(WorldRect(child).max, {1200, 600}, "scaled");

  // A parent turned 180 degrees mirrors its children through its pivot.
  child.transform().localScale = {1, 1, 1};
  child.transform().rect->anchoredPosition = {100, 50};
  parent_->transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
  // The pivot was (100, 50) from the parent's pivot; the half turn makes that (-100, -50) from
  // (1000, 500). The child itself now extends left and down from there.
  ExpectNear(glm::vec2(child.transform().position()), {900, 450}, "pivot of the turned child");
  ExpectNear(WorldRect(child).min, {800, 400}, "turned");
  ExpectNear(WorldRect(child).max, {900, 450}, "turned");
}

// What is kept is the pivot's world position, here (815, 495), not the rectangle's size. With the
// size delta unchanged, the stretched height goes from 300 - 100 = 200 to 200 - 100 = 100 under
// the other parent.
TEST_F(UiLayout, ReparentingKeepsTheWorldPosition) {
  // The other parent is scaled and turned, and the child has stretched anchors there.
  SceneObject& other = engine_.CreateObject("Other");
  RectLayout& otherRect = other.transform().EnsureRect();
  otherRect.sizeDelta = {200, 200};
  otherRect.anchoredPosition = {300, 300};
  other.transform().localScale = {0.5f, 0.5f, 1};
  other.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));

  SceneObject& child = Child({{0, 0}, {0, 1}, {0, 0.5f}, {15, -5}, {80, -100}});
  glm::vec3 before = child.transform().position();
  child.SetParent(&other);
  EXPECT_EQ(child.parent(), &other);
  // To stay in place the anchored position must change to about (-930, -390), because the new
  // parent halves and turns its space and its left edge is the anchor.
  ExpectNear(glm::vec2(child.transform().position()), glm::vec2(before), "after the move");
  EXPECT_EQ(child.transform().rect->sizeDelta, glm::vec2(80, -100)) << "size delta is kept";

  child.SetParent(parent_);
  ExpectNear(glm::vec2(child.transform().position()), glm::vec2(before), "after moving back");
  // Going there and back returns the first value within the tolerance, so the conversion loses
  // nothing that matters.
  ExpectNear(child.transform().rect->anchoredPosition, {15, -5}, "anchored position restored");

  // Without keeping the world position the anchored position stays as it was.
  child.SetParent(&other, false);
  ExpectNear(child.transform().rect->anchoredPosition, {15, -5}, "not kept");
}

TEST_F(UiLayout, ReparentingUnderASquashedParentLeavesThePlaceAlone) {
  SceneObject& squashed = engine_.CreateObject("Squashed");
  squashed.transform().EnsureRect().anchoredPosition = {10, 10};
  // With a zero x scale the parent's matrix has no inverse, so a world position cannot be turned
  // into a local one.
  squashed.transform().localScale = {0, 1, 1};
  SceneObject& child = Child({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 8}, {10, 10}});
  child.SetParent(&squashed);
  // An exact comparison: the value must be left untouched, not recomputed into infinities or NaN.
  EXPECT_EQ(child.transform().rect->anchoredPosition, glm::vec2(7, 8));
}

// The root's size is in canvas units; multiplied by the scale it gives the screen in pixels.
struct FitCase {
  glm::ivec2 screen;
  float scale;
  glm::vec2 rootSize;
};

// The scale is the screen's height over the reference height, and the width follows from it. On
// 1080 x 2340 the scale is 1.21875, so the root is about 886 units wide instead of 1080 and stays
// 1920 high.
TEST(UiCanvas, ScalesToMatchTheScreenHeightAndCentresTheRoot) {
  Engine engine;
  SceneObject& root = engine.CreateObject("Root");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  const FitCase cases[] = {
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{1080, 2340}, 2340.0f / 1920.0f, {1080.0f * 1920.0f / 2340.0f, 1920}},
      {{1536, 2048}, 2048.0f / 1920.0f, {1536.0f * 1920.0f / 2048.0f, 1920}},
  };
  for (const auto& c : cases) {
    // Fit takes the size directly, so these cases do not depend on the global screen.
    canvas.Fit(glm::vec2(c.screen));
    std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale) << what;
    ExpectNear(root.transform().RectSize(), c.rootSize, what.c_str());
    ExpectNear(WorldRect(root).min, {0, 0}, what.c_str());
    ExpectNear(WorldRect(root).max, glm::vec2(c.screen), what.c_str());
  }
  // Screen fitting changes the reference height only; a taller reference shrinks the layout.
  platform::screen::Set({{1080, 1920}, 1.0f});
  canvas.SetReferenceResolution({1080, 2120});
  // Setting the reference refits the canvas at once from the global screen, with no call to Fit.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1920.0f / 2120.0f);
  // The screen's size is kept outside the engine, so it is put back for the tests that follow.
  platform::screen::Reset();
}

TEST(UiCanvas, ScreenPointsConvertToLocalPointsAndBack) {
  Engine engine;
  platform::screen::Set({{540, 960}, 1.0f});
  SceneObject& root = engine.CreateObject("Root");
  // The canvas takes its scale from the screen set above, so the screen has to be set first.
  root.AddComponent<Canvas>();  // 1080 x 1920 reference: scale 0.5
  SceneObject& cameraObject = engine.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<platform::ui::UiCamera>();
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);

  SceneObject& pile = engine.CreateObject("Pile", &root);
  pile.transform().rect =
      RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -300}, {100, 140}};

  // The screen centre is the root's origin; the pile's centre is (200, -300) canvas units from
  // it, that is (100, -150) screen pixels.
  auto inRoot = platform::ui::ScreenPointToLocalPointInRectangle(root, {270, 480}, &camera);
  ASSERT_TRUE(inRoot);
  ExpectNear(*inRoot, {0, 0}, "centre in the root");
  // The centre (270, 480) plus (100, -150) is (370, 330), which must come out as the pile's own
  // origin.
  auto inPile = platform::ui::ScreenPointToLocalPointInRectangle(pile, {370, 330}, &camera);
  ASSERT_TRUE(inPile);
  ExpectNear(*inPile, {0, 0}, "pile centre");
  // A null camera converts the same way here: 10 pixels at scale 0.5 are 20 units.
  inPile = platform::ui::ScreenPointToLocalPointInRectangle(pile, {380, 330}, nullptr);
  ExpectNear(*inPile, {20, 0}, "10 pixels right are 20 canvas units");
  ExpectNear(platform::ui::LocalPointToScreenPoint(pile, {20, 0}, &camera), {380, 330}, "back");

  pile.transform().localScale = {0, 1, 0};
  // A pile squashed to zero width has no inverse, so the answer is empty instead of a meaningless
  // point.
  EXPECT_FALSE(platform::ui::ScreenPointToLocalPointInRectangle(pile, {370, 330}, &camera));
  platform::screen::Reset();
}

TEST(UiScene, ReadsRectanglesAndRefusesUnknownRectKeys) {
  Engine engine;
  // Registered before loading, because the scene names its Canvas component by type.
  platform::ui::RegisterUiComponents(engine.Registry());
  engine.LoadSceneFromText("Ui", R"({"objects": [{"name": "Root",
      "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 2120]}}],
      "children": [{"name": "Hand", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                    "pivot": [0.5, 0], "pos": [0, 40], "size": [-20, 300]}}]}]})");
  SceneObject* hand = engine.Find("Root/Hand");
  // Checks the object and its rectangle first, since both are dereferenced below.
  ASSERT_TRUE(hand && hand->transform().rect);
  const RectLayout& rect = *hand->transform().rect;
  EXPECT_EQ(rect.anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(rect.anchorMax, glm::vec2(1, 0));
  EXPECT_EQ(rect.pivot, glm::vec2(0.5f, 0));
  // The scene's "pos" is the anchored position and "size" is the size delta, which may be negative
  // on a stretched axis.
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 40));
  EXPECT_EQ(rect.sizeDelta, glm::vec2(-20, 300));
  EXPECT_EQ(engine.Find("Root")->GetComponent<Canvas>()->referenceResolution(),
            glm::vec2(1080, 2120));

  // A misspelt key must raise an error; if it were skipped, the object would quietly keep default
  // anchors.
  EXPECT_THROW(engine.LoadSceneFromText(
                   "Bad", R"({"objects": [{"name": "A", "rect": {"anchor": [0, 0]}}]})"),
               platform::SceneError);
}

}  // namespace
