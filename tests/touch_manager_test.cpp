// Swipe detection: a swipe within 30 degrees of an axis names its direction, anything else and
// a tap name nothing, and a release without a seen press measures from the origin.

#include "table/touch_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace {

namespace input = platform::input;
using Lines = std::vector<std::string>;

// Injected input is global state, so it is cleared before and after each test; otherwise a press
// left down by one test could reach the next.
class TouchManagerTest : public ::testing::Test {
 protected:
  TouchManagerTest() { input::Reset(); }
  ~TouchManagerTest() override { input::Reset(); }

  void AddManager() {
    manager_ = &engine_.CreateObject("Touch").AddComponent<Fenzo::TouchManager>();
  }
  // Gives press, move and release a frame each, so the manager meets them one at a time, and
  // returns every line captured so far in the test. AddManager has to come first.
  Lines Swipe(glm::vec2 from, glm::vec2 to) {
    input::InjectPress(from);
    engine_.RunFrame();
    input::InjectMove(to);
    engine_.RunFrame();
    input::InjectRelease(to);
    engine_.RunFrame();
    return log_.Lines();
  }

  // Members are destroyed in reverse order, so the capture outlives the engine, and ui_ goes
  // before the engine it was given.
  platform::log::Capture log_;
  platform::Engine engine_;
  platform::ui::UiSystem ui_{engine_, {1080, 1920}};
  Fenzo::TouchManager* manager_ = nullptr;
};

struct SwipeCase {
  float degrees;  // from the positive x axis, counter-clockwise (y is up)
  Lines logged;
};

class SwipeDirections : public TouchManagerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeDirections, NameTheAxisWithinThirtyDegrees) {
  AddManager();
  const float radians = GetParam().degrees * 3.14159265f / 180.0f;
  const glm::vec2 from{540, 960};
  // A 110 degree case ends about 103 left of and 282 above its start: 20 degrees off the y axis,
  // hence up. At 45 degrees both axes are 45 away, so nothing is logged.
  EXPECT_EQ(Swipe(from, from + 300.0f * glm::vec2(std::cos(radians), std::sin(radians))),
            GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Angles, SwipeDirections,
                         ::testing::Values(SwipeCase{0, {"right swipe"}},
                                           SwipeCase{20, {"right swipe"}},
                                           SwipeCase{-29, {"right swipe"}}, SwipeCase{45, {}},
                                           SwipeCase{90, {"up swipe"}},
                                           SwipeCase{110, {"up swipe"}},
                                           SwipeCase{180, {"left swipe"}},
                                           SwipeCase{270, {"down swipe"}}, SwipeCase{225, {}}));

TEST_F(TouchManagerTest, ATapInPlaceNamesNothing) {
  AddManager();
  EXPECT_EQ(Swipe({300, 300}, {300, 300}), Lines{});
  EXPECT_EQ(manager_->currentSwipe, glm::vec2(0.0f));
}

TEST_F(TouchManagerTest, AReleaseBeforeAnyPressMeasuresFromTheOrigin) {
  input::InjectPress({900, 20});
  engine_.RunFrame();  // the finger is down before the manager starts
  AddManager();
  // The manager sees only this release. Measured from (0, 0), the point (900, 20) lies about 1.3
  // degrees above the x axis, so a finger that never moved still logs a right swipe.
  input::InjectRelease({900, 20});
  engine_.RunFrame();
  EXPECT_EQ(manager_->firstPressPos, glm::vec2(0.0f));
  EXPECT_EQ(log_.Lines(), Lines{"right swipe"});
}

}  // namespace
