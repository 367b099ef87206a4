// The safe area's padding converts the insets in pixels with the scale of the canvas above it,
// the one it is under now.

#include "platform/ui/safe_area_padding.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace {

using platform::Engine;
using platform::SceneObject;
namespace ui = platform::ui;
namespace screen = platform::screen;

class SafeAreaPaddingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = screen::SafeAreaInsets();
    screen::SetSafeAreaInsets({.top = 40.0f, .bottom = 0.0f, .left = 0.0f, .right = 0.0f});
  }
  void TearDown() override { screen::SetSafeAreaInsets(saved_); }

  // A root canvas scaled so that `pixelsPerUnit` screen pixels make one of its units.
  SceneObject& CanvasScaled(const char* name, float pixelsPerUnit) {
    SceneObject& root = engine_.CreateObject(name);
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.SetReferenceResolution({100.0f, 1000.0f / pixelsPerUnit});
    canvas.Fit({100.0f, 1000.0f});
    return root;
  }
  float TopInset(const SceneObject& padded) const { return -padded.transform().rect->sizeDelta.y; }

  Engine engine_;
  screen::Insets saved_;
};

TEST_F(SafeAreaPaddingTest, FollowsTheCanvasItIsMovedUnder) {
  SceneObject& twice = CanvasScaled("Twice", 2.0f);
  SceneObject& fourTimes = CanvasScaled("FourTimes", 4.0f);
  SceneObject& padded = engine_.CreateObject("Padded", &twice);
  padded.AddComponent<ui::SafeAreaPadding>();
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(TopInset(padded), 20.0f);

  padded.SetParent(&fourTimes, false);
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(TopInset(padded), 10.0f);

  // A canvas's own scale is read every frame.
  fourTimes.GetComponent<ui::Canvas>()->Fit({100.0f, 500.0f});
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(TopInset(padded), 20.0f);
}

}  // namespace
