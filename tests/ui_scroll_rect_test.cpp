// The scrolled panel: a drag moves the content along its axis and no further than its edges, a
// flick coasts and slows to a stop on the frame clock, the wheel scrolls, the game can read and
// set where it is, and what lies outside the viewport is neither hit nor drawn.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/raycast.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

using platform::SceneObject;
using platform::ui::ScrollRect;
namespace input = platform::input;

// A 1080 x 1920 screen (a canvas unit is a pixel) with an 800 x 600 viewport in its middle
// (x 140 to 940, y 660 to 1260) over a red background, scrolling a 2000-high white content
// anchored at its top: the content's y runs from 0 (its top shown) to 1400 (its bottom shown).
constexpr const char* kScene = R"({"objects": [{
  "name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
  "children": [
    {"name": "Background",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
              "size": [0, 0]},
     "components": [{"type": "Graphic", "fields": {"color": {"color": "#ff0000"}}}]},
    {"name": "Help",
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
              "pos": [0, 0], "size": [800, 600]},
     "components": [
       {"type": "ScrollRect", "fields": {"content": {"ref": "Canvas/Help/Content"},
                                         "vertical": true, "horizontal": false}}],
     "children": [
       {"name": "Content",
        "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, 0],
                 "size": [0, 2000]},
        "components": [{"type": "Graphic", "fields": {"color": {"color": "#ffffff"}}}]}]}]}]})";

class UiScrollRect : public ::testing::Test {
 protected:
  static constexpr glm::vec2 kInViewport{540, 900};
  static constexpr glm::vec2 kBelowViewport{540, 500};  // the content reaches here, unseen

  UiScrollRect() {
    input::Reset();
    platform::ui::RegisterUiComponents(engine_.Registry());
  }
  ~UiScrollRect() override {
    ui_.reset();
    platform::screen::Reset();
  }
  void Load(std::unique_ptr<platform::video::Display> display = nullptr) {
    ui_ = display ? std::make_unique<platform::ui::UiSystem>(engine_, std::move(display))
                  : std::make_unique<platform::ui::UiSystem>(engine_, glm::ivec2(1080, 1920));
    engine_.LoadSceneFromText("Help", kScene);
    scroll_ = engine_.Find("Canvas/Help")->GetComponent<ScrollRect>();
    engine_.RunFrame();
  }
  // Presses, moves by `step` each frame `frames` times, and releases where it got to.
  void Drag(glm::vec2 from, glm::vec2 step, int frames) {
    input::InjectPress(from);
    engine_.RunFrame();
    glm::vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      input::InjectMove(at);
      engine_.RunFrame();
    }
    input::InjectRelease(at);
    engine_.RunFrame();
  }
  float ContentY() const { return scroll_->contentPosition().y; }

  platform::Engine engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
  ScrollRect* scroll_ = nullptr;
};

TEST_F(UiScrollRect, ADragMovesTheContentWithTheFingerAlongItsAxisAndNoFurtherThanItsEnds) {
  Load();
  struct Case {
    const char* what;
    glm::vec2 travel;
    float contentY;
  } cases[] = {
      {"up and sideways: only up counts", {60, 100}, 100},
      {"down past the top", {0, -250}, 0},
      {"up past the bottom", {0, 1500}, 1400},
  };
  for (const Case& c : cases) {
    scroll_->SetContentPosition({0, 0});
    input::InjectPress(kInViewport);
    engine_.RunFrame();
    // Past the drag threshold first, then where the case goes: the content follows from there.
    input::InjectMove(kInViewport + glm::vec2(0, 20));
    engine_.RunFrame();
    input::InjectMove(kInViewport + glm::vec2(0, 20) + c.travel);
    engine_.RunFrame();
    EXPECT_EQ(scroll_->contentPosition(), glm::vec2(0, c.contentY)) << c.what;
    input::InjectRelease(kInViewport + glm::vec2(0, 20) + c.travel);
    engine_.RunFrame();
  }
}

TEST_F(UiScrollRect, AFlickCoastsAndSlowsToAStopOnTheFrameClock) {
  Load();
  Drag(kInViewport, {0, 20}, 8);  // 20 units a frame: 1200 a second
  float released = ContentY();
  EXPECT_GT(scroll_->velocity().y, 600.0f);
  std::vector<float> steps;
  float last = released;
  for (int frame = 0; frame < 300 && scroll_->velocity() != glm::vec2(0.0f); ++frame) {
    engine_.RunFrame();
    steps.push_back(ContentY() - last);
    last = ContentY();
  }
  EXPECT_EQ(scroll_->velocity(), glm::vec2(0.0f)) << "stopped within five seconds";
  ASSERT_GT(steps.size(), 10u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << i;
  // Speed v falling by 0.135 a second travels v / ln(1 / 0.135): about half its speed.
  EXPECT_GT(last - released, 250.0f);
  EXPECT_LT(last - released, 700.0f);
}

TEST_F(UiScrollRect, AnEdgeStopsTheCoastAndSettingThePositionStopsItToo) {
  Load();
  Drag({540, 700}, {0, 120}, 9);  // fast, and it coasts into the bottom edge
  EXPECT_LT(ContentY(), 1400.0f);
  for (int i = 0; i < 10; ++i) engine_.RunFrame();
  EXPECT_EQ(ContentY(), 1400.0f);
  EXPECT_EQ(scroll_->velocity().y, 0.0f);

  scroll_->SetContentPosition({0, 0});
  Drag(kInViewport, {0, 20}, 8);
  glm::vec2 remembered{0, 40};
  // The game puts the content back on its own rectangle (closing the help): it stays there.
  engine_.Find("Canvas/Help/Content")->transform().rect->anchoredPosition = remembered;
  for (int i = 0; i < 30; ++i) engine_.RunFrame();
  EXPECT_EQ(scroll_->contentPosition(), remembered);
}

TEST_F(UiScrollRect, TheWheelScrollsByNotchesWithinTheEnds) {
  Load();
  input::InjectWheel(kInViewport, {0, -2});  // towards the user: further down the text
  engine_.RunFrame();
  EXPECT_EQ(ContentY(), 160.0f);
  input::InjectWheel(kInViewport, {0, 5});
  engine_.RunFrame();
  EXPECT_EQ(ContentY(), 0.0f);
  input::InjectWheel({540, 1500}, {0, -1});  // outside the panel
  engine_.RunFrame();
  EXPECT_EQ(ContentY(), 0.0f);
}

TEST_F(UiScrollRect, ContentOutsideTheViewportIsNeitherHitNorDrawn) {
  auto display = platform::video::Display::Open(
      {.backend = platform::video::Backend::Offscreen, .size = {1080, 1920}});
  ASSERT_TRUE(display);
  Load(std::move(display));
  EXPECT_EQ(platform::ui::Raycast(engine_, kInViewport)->object->name(), "Content");
  EXPECT_EQ(platform::ui::Raycast(engine_, kBelowViewport)->object->name(), "Background");
  std::vector<uint32_t> frame = ui_->display()->ReadFrame();
  auto pixel = [&](glm::vec2 p) {
    return frame[static_cast<size_t>(1920 - 1 - static_cast<int>(p.y)) * 1080 +
                 static_cast<size_t>(p.x)] &
           0xFFFFFFu;
  };
  EXPECT_EQ(pixel(kInViewport), 0xFFFFFFu);
  EXPECT_EQ(pixel(kBelowViewport), 0xFF0000u);
  EXPECT_EQ(pixel({540, 661}), 0xFFFFFFu) << "the viewport's bottom row";
  EXPECT_EQ(pixel({540, 659}), 0xFF0000u) << "just below it";
}

}  // namespace
