// Screen fitting: the reference height chosen for every screen shape the game expects, the
// safe-area addition, a missing camera, and a desktop window that changes shape. The invisible
// touch area is hit everywhere inside its rectangle and draws nothing.

#include "table/ui_root_scaler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game.h"
#include "core/game_components.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raycast.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "table/ui_transparent_button.h"

namespace {

using Fenzo::Game;
using platform::ui::Canvas;

// Each field gets a height of its own, so the chosen field reads off the result.
constexpr int kEighteenByNine = 1000;
constexpr int kSixteenByNine = 900;
constexpr int kSixteenByTen = 800;
constexpr int kFourByThree = 700;
constexpr int kThreeByTwo = 600;
// Equal to the width authored in the scene below. The authored height, 854, matches none of the
// five heights, so a canvas the scaler left alone can be told from a fitted one.
constexpr float kReferenceWidth = 480.0f;

// Builds the scene as JSON text around the three settings that vary. The five heights are written
// out as literals and must stay equal to the constants above. Without a camera only the uiCam
// reference is dropped; the UICamera object itself is still in the scene.
std::string Scene(int orientation, bool safeArea, bool withCamera) {
  return std::string(R"({"objects": [
    {"name": "UICamera", "components": [{"type": "UiCamera"}]},
    {"name": "Root", "components": [
      {"type": "Canvas", "fields": {"referenceResolution": [480, 854]}},
      {"type": "UIRootScaler", "fields": {)") +
         (withCamera ? R"("uiCam": {"ref": "UICamera"}, )" : "") + R"("orientation": )" +
         std::to_string(orientation) +
         R"(, "Eighteen_X_Nine": 1000, "Sixteen_X_Nine": 900, "Sixteen_X_Ten": 800,
         "Four_X_Three": 700, "Three_X_Two": 600, "addSafeAreaMultiplier": )" +
         (safeArea ? "true" : "false") + "}}]}]}";
}

// Gives each test its own engine and log capture. The screen and the Game state live outside the
// fixture, so they are reset around each test to keep one test's screen from reaching the next.
class UIRootScalerTest : public ::testing::Test {
 protected:
  UIRootScalerTest() {
    Game::ResetForTests();
    // Must come before any scene is loaded, since the scene text names its component types by
    // string.
    Fenzo::RegisterGameComponents(engine_.Registry());
  }
  ~UIRootScalerTest() override {
    platform::screen::Reset();
    Game::ResetForTests();
  }
  // The canvas's reference resolution once the scene has started on this screen.
  glm::vec2 ReferenceOn(glm::ivec2 pixels, int orientation, bool safeArea = false,
                        bool withCamera = true) {
    // Set before the scene loads, so the first frame already sees this screen; that one frame is
    // all the scaler gets to make its choice.
    platform::screen::Set({pixels, 1.0f});
    engine_.LoadSceneFromText("Game", Scene(orientation, safeArea, withCamera));
    engine_.RunFrame();
    return engine_.Find("Root")->GetComponent<Canvas>()->referenceResolution();
  }

  // Declared before the engine, so it is built first and destroyed last and outlives whatever the
  // engine does while closing.
  platform::log::Capture log_;
  platform::Engine engine_;
};

// Written as plain numbers into the scene's orientation field.
constexpr int kLandscape = 0;
constexpr int kPortrait = 1;

// One screen and the reference height expected on it; the width is the same in every case.
struct ScreenCase {
  glm::ivec2 pixels;
  int orientation;
  int height;
};

class ScreenShapes : public UIRootScalerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapes, ChooseTheReferenceHeightOfTheirClass) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(ReferenceOn(c.pixels, c.orientation), glm::vec2(kReferenceWidth, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    EveryExpectedShape, ScreenShapes,
    ::testing::Values(ScreenCase{{1080, 1920}, kPortrait, kSixteenByNine},   // 0.5625 -> 0.56
                      ScreenCase{{1080, 2160}, kPortrait, kEighteenByNine},  // 0.50
                      ScreenCase{{1080, 2340}, kPortrait, kEighteenByNine},  // 0.4615 -> 0.46
                      ScreenCase{{1200, 1920}, kPortrait, kSixteenByTen},    // 0.625 -> 0.62
                      ScreenCase{{1080, 1620}, kPortrait, kThreeByTwo},      // 0.6667 -> 0.66
                      ScreenCase{{1536, 2048}, kPortrait, kFourByThree},     // 0.75
                      // Exactly 0.45, which single precision holds as 0.44999999: still 18:9 class.
                      ScreenCase{{1080, 2400}, kPortrait, kEighteenByNine},
                      ScreenCase{{720, 1600}, kPortrait, kEighteenByNine},
                      ScreenCase{
                          {1920, 1080}, kLandscape, kSixteenByNine},  // 1.7778 -> 1.77: the default
                      ScreenCase{{2160, 1080}, kLandscape, kEighteenByNine},  // 2.00
                      ScreenCase{{1920, 1200}, kLandscape, kSixteenByTen},    // 1.60
                      ScreenCase{{2048, 1536}, kLandscape, kFourByThree},     // 1.33
                      ScreenCase{{1440, 960}, kLandscape, kThreeByTwo},       // 1.50
                      ScreenCase{{1000, 1000}, kPortrait, kSixteenByNine}));  // not in the table

TEST_F(UIRootScalerTest, TheSafeAreaAddsTwoHundredAndTheWidthNeverChanges) {
  // 1000 + 200 for the 18:9 class, then 700 + 200 for 4:3.
  EXPECT_EQ(ReferenceOn({1080, 2160}, kPortrait, true), glm::vec2(kReferenceWidth, 1200));
  EXPECT_EQ(ReferenceOn({1536, 2048}, kPortrait, true), glm::vec2(kReferenceWidth, 900));
}

TEST_F(UIRootScalerTest, TheChoiceIsLoggedWithTheRatioBeforeAndAfterTheCut) {
  ReferenceOn({1080, 1920}, kPortrait);
  EXPECT_TRUE(log_.Contains("cam.aspect : 0.5625 aspect 0.56 width 1080 height 1920"))
      << (log_.Lines().empty() ? "" : log_.Lines().back());
}

TEST_F(UIRootScalerTest, WithoutACameraTheLayoutStaysAsAuthored) {
  // With a camera this screen would give 1000, so 854 shows that the scaler did not touch the
  // canvas.
  EXPECT_EQ(ReferenceOn({1080, 2160}, kPortrait, false, false), glm::vec2(480, 854));
  EXPECT_TRUE(log_.Contains("Assign the UI Camera to uiCam field"));
}

TEST_F(UIRootScalerTest, AWindowThatChangesShapeIsFittedAgain) {
  ReferenceOn({1080, 1920}, kPortrait);
  // The scene is not loaded again: the running scaler has to notice the new shape within one frame
  // and go from 900 to 1000.
  platform::screen::Set({{1080, 2160}, 1.0f});
  engine_.RunFrame();
  EXPECT_EQ(engine_.Find("Root")->GetComponent<Canvas>()->referenceResolution().y, kEighteenByNine);
}

TEST_F(UIRootScalerTest, StartingSwitchesTheLogOn) {
  // Switched off first, so that only starting the scene can account for the log being on
  // afterwards.
  platform::log::SetEnabled(false);
  ReferenceOn({1080, 1920}, kPortrait);
  EXPECT_TRUE(platform::log::Enabled());
}

TEST(UITransparentButton, IsHitEverywhereInsideItsRectangleAndDrawsNothing) {
  platform::Engine engine;
  platform::ui::UiSystem ui(engine, {1080, 1920});
  auto& root = engine.CreateObject("Root");
  root.AddComponent<Canvas>().SetReferenceResolution({1080, 1920});
  auto& area = engine.CreateObject("Area", &root);
  // Centred on the screen and 200 by 100, so it covers x 440 to 640 and y 910 to 1010. Two of the
  // points below lie one unit inside opposite corners; the miss at y 1100 is 90 above the top
  // edge.
  area.transform().rect = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
  auto& button = area.AddComponent<OrqUiFramework::UITransparentButton>();
  // No frame is run here, so the canvas is fitted by hand before the raycasts.
  ui.FitCanvases();
  for (glm::vec2 point : {glm::vec2{540, 960}, glm::vec2{441, 911}, glm::vec2{639, 1009}}) {
    auto hit = platform::ui::Raycast(engine, point);
    ASSERT_TRUE(hit) << point.x << "," << point.y;
    EXPECT_EQ(hit->graphic, &button);
  }
  EXPECT_FALSE(platform::ui::Raycast(engine, {540, 1100}));
  platform::ui::Mesh mesh;
  // The mesh starts with a quad in it, so ending up empty proves that PopulateMesh clears what it
  // is given and does not merely add nothing.
  mesh.AddQuad({{0, 0}, {1, 1}}, {});
  button.PopulateMesh(mesh);
  EXPECT_TRUE(mesh.empty());
}

}  // namespace
