// The home screen and each of its dialogs on phone and tablet shapes: nothing leaves the safe
// area or lies under the banner's strip, the home screen's parts do not overlap, every control
// is at least 48 density-independent units each way, the controls of a dialog do not overlap,
// and no label is cut. The frames are saved beside the test program (home_fit_*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "home/main_menu.h"
#include "home/player_preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"
#include "platform/video/display.h"
#include "support/match_fixture.h"
#include "support/screen_boxes.h"

namespace {

namespace video = platform::video;
using Fenzo::MainMenu;
using test_support::Box;

// One parameter set of the suite. The insets are in pixels, because they are added to and
// subtracted from pixel coordinates directly; only the sizes given in dp are multiplied by
// density.
struct Shape {
  const char* name;
  glm::ivec2 pixels;
  float density;
  platform::screen::Insets safeArea;
};

// Scaled by density before use: 48 dp is 144 pixels at density 3 and 132 at 2.75.
constexpr float kTouchDp = 48.0f;
constexpr float kBannerDp = 60.0f;  // the tallest banner

class HomeScreenFitTest : public test_support::MatchFixture,
                          public ::testing::WithParamInterface<Shape> {
 protected:
  HomeScreenFitTest() {
    // The fixture's own UI system goes first. Assigning straight over it would build the new one
    // while the old one was still alive, as the old object is destroyed only after make_unique
    // returns.
    ui_.reset();
    ui_ = std::make_unique<platform::ui::UiSystem>(
        *engine_,
        video::Display::Open({.backend = video::Backend::Offscreen, .size = GetParam().pixels}));
    // Size, density and insets are set before the scene loads, so that its layout is made for this
    // shape.
    platform::screen::Set({GetParam().pixels, GetParam().density});
    platform::screen::SetSafeAreaInsets(GetParam().safeArea);
    // Fourteen characters, the longest name the name field accepts, so the label on the home
    // screen is measured at its fullest.
    Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Charlotte-Anne", 0);
    Fenzo::PlayerPreferences::SaveAIProfile("Maximilian", "Male", 0);
    // A stored profile without the current token is erased at start-up, and the first-launch
    // dialog would then cover the home screen.
    Fenzo::PlayerPreferences::SaveLastResetToken();
    Fenzo::PlayerPreferences::ForgetSnapshot();
    engine_->LoadSceneNow("HomeScene");
    RunFor(1.2);  // past the splash
  }
  // The insets are global and outlive the fixture; a later test would inherit a notch if they
  // stayed.
  ~HomeScreenFitTest() override { platform::screen::SetSafeAreaInsets({}); }

  // Screen coordinates grow upwards: the bottom inset raises the low corner and the top inset
  // lowers the high one.
  glm::vec2 SafeLow() const { return {GetParam().safeArea.left, GetParam().safeArea.bottom}; }
  glm::vec2 SafeHigh() const {
    const auto& s = GetParam().safeArea;
    return glm::vec2(GetParam().pixels) - glm::vec2(s.right, s.top);
  }
  // The banner's strip stands on the bottom inset. With no inset and density 3 it ends at 60 * 3 =
  // 180 pixels.
  float BannerTop() const { return GetParam().safeArea.bottom + kBannerDp * GetParam().density; }

  // Walks every canvas rather than one dialog, so whatever else is active is checked too. Hidden
  // and empty labels are passed over, as are those the display has no text stats for.
  void ExpectNoLabelCut(const std::string& where) {
    platform::ui::WalkCanvases(*engine_, [&](const platform::ui::UiNode& node) {
      auto* label = node.object->GetComponent<platform::TextLabel>();
      if (!label || !node.object->activeInHierarchy() || label->text().empty()) return;
      if (auto stats = ui_->display()->TextStatsOf(*label)) {
        EXPECT_FALSE(stats->truncated) << where << ": " << node.object->name() << " is cut";
      }
    });
  }
  // Writes, for example, home_fit_home_1080x1920.png. The folder comes from the running program's
  // path, not the working directory. Only the pixel size tells shapes apart, so two shapes of
  // equal size would overwrite each other's frames.
  void Save(const std::string& what) {
    const auto& shape = GetParam();
    const std::string file = "home_fit_" + what + "_" + std::to_string(shape.pixels.x) + "x" +
                             std::to_string(shape.pixels.y) + ".png";
    ui_->display()->SaveFrame(
        (std::filesystem::canonical("/proc/self/exe").parent_path() / file).string());
  }
};

TEST_P(HomeScreenFitTest, TheHomeScreenFitsAndItsControlsAreEasyToTouch) {
  RunFrame();
  const auto boxes = test_support::ScreenBoxes(*engine_);
  std::vector<Box> parts;
  for (const char* name :
       {"Profile", "Settings", "Emblem", "Title", "Tagline", "Play", "Difficulty", "Version"}) {
    const auto* object = engine_->Find(std::string("Home/Screen/") + name);
    ASSERT_NE(object, nullptr) << name;
    Box box = boxes.at(object);
    // The short name replaces the box's own, because the overlap messages and the choice of touch
    // controls below go by it.
    box.name = name;
    parts.push_back(box);
    // Only the lower edge is raised from the safe area to the banner's top; the left edge stays.
    // On Phone9x16 a part must lie between y = 180 and y = 1920.
    EXPECT_TRUE(
        test_support::Inside(box, SafeLow() + glm::vec2(0, BannerTop() - SafeLow().y), SafeHigh()))
        << name << " leaves the safe area or lies under the banner: " << box.min.x << ","
        << box.min.y << " - " << box.max.x << "," << box.max.y;
  }
  for (size_t a = 0; a < parts.size(); ++a)
    for (size_t b = a + 1; b < parts.size(); ++b)
      EXPECT_FALSE(test_support::Overlap(parts[a], parts[b]))
          << parts[a].name << " overlaps " << parts[b].name;
  // The other four parts are only looked at, so they have no least size.
  for (const Box& part : parts) {
    if (part.name == "Profile" || part.name == "Settings" || part.name == "Play" ||
        part.name == "Difficulty") {
      EXPECT_GE(std::min(part.size().x, part.size().y), kTouchDp * GetParam().density)
          << part.name << " is too small to touch";
    }
  }
  ExpectNoLabelCut("home");
  Save("home");
}

TEST_P(HomeScreenFitTest, EveryDialogFitsWithControlsApartAndLargeEnough) {
  // The name serves as the object's path under Dialogs, the trace label and the saved frame's
  // name.
  struct Dialog {
    const char* name;
    std::function<void(MainMenu&)> open;
  };
  const Dialog dialogs[] = {
      {"SettingsDialog", [](MainMenu& m) { m.ShowSettingDialog(); }},
      {"ProfileDialog", [](MainMenu& m) { m.ShowProfileSettings(); }},
      {"DifficultyDialog", [](MainMenu& m) { m.ShowPlayMode(); }},
      {"HelpDialog", [](MainMenu& m) { m.ShowHelp(); }},
      {"StatsDialog", [](MainMenu& m) { m.ShowPlayerSats(); }},
      {"InvalidNameAlert", [](MainMenu& m) { m.ShowInvalidNameAlert(); }},
      {"ResetAlert", [](MainMenu& m) { m.ShowResetDialog(); }},
      {"ChangeOpponentAlert", [](MainMenu& m) { m.ShowChangeOpponentAlert(); }},
      {"NoInternetAlert", [](MainMenu& m) { m.ShowNoInternetAlert(); }},
      {"QuitAlert", [&](MainMenu&) { engine_->Find("Dialogs/QuitAlert")->SetActive(true); }},
      {"RateUsAlert", [&](MainMenu&) { engine_->Find("Dialogs/RateUsAlert")->SetActive(true); }},
  };
  const float touch = kTouchDp * GetParam().density;
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    platform::SceneObject* object = engine_->Find(std::string("Dialogs/") + dialog.name);
    ASSERT_NE(object, nullptr);
    dialog.open(*MainMenu::Current());
    // The dialog needs a frame after it opens before its boxes are taken.
    RunFrame();
    ASSERT_TRUE(object->activeInHierarchy());
    const auto boxes = test_support::ScreenBoxes(*engine_);
    const Box panel = boxes.at(object->Find("Panel"));
    EXPECT_TRUE(test_support::Inside(panel, SafeLow(), SafeHigh()))
        << "the panel leaves the safe area: " << panel.min.x << "," << panel.min.y << " - "
        << panel.max.x << "," << panel.max.y;
    std::vector<Box> controls;
    // Starts at the dialog's root, so buttons outside the panel count as well. An inactive object
    // ends its branch. It is a std::function because the lambda has to call itself by name.
    std::function<void(platform::SceneObject&)> collect = [&](platform::SceneObject& o) {
      if (!o.activeInHierarchy()) return;
      if (o.GetComponent<platform::ui::Button>()) {
        Box box = boxes.at(&o);
        box.name = o.name();
        // Half a pixel of slack for fractional layouts: at density 2.75, 131.5 pixels still pass
        // for 132.
        EXPECT_GE(std::min(box.size().x, box.size().y), touch - 0.5f)
            << o.name() << " is too small to touch";
        // The avatar list scrolls its frames past its edges; the rest stays on screen.
        if (o.tag() != "PictureFrame") {
          EXPECT_TRUE(test_support::Inside(box, SafeLow(), SafeHigh())) << o.name();
          controls.push_back(box);
        }
      }
      for (auto* child : o.children()) collect(*child);
    };
    collect(*object);
    for (size_t a = 0; a < controls.size(); ++a)
      for (size_t b = a + 1; b < controls.size(); ++b)
        EXPECT_FALSE(test_support::Overlap(controls[a], controls[b]))
            << controls[a].name << " overlaps " << controls[b].name;
    ExpectNoLabelCut(dialog.name);
    Save(dialog.name);
    // Each dialog is closed before the next opens, as the label walk and the saved frame take in
    // everything that is active.
    object->SetActive(false);
    // Help and statistics belong to the settings dialog, so that is switched off with them. The
    // std::string makes this a comparison of text and not of pointers.
    if (dialog.name == std::string("HelpDialog") || dialog.name == std::string("StatsDialog"))
      engine_->Find("Dialogs/SettingsDialog")->SetActive(false);
  }
}

// The last argument puts the shape's name into the test's name. GoogleTest wants these names
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HomeScreenFitTest,
    ::testing::Values(Shape{"Phone9x16", {1080, 1920}, 3.0f, {}},
                      Shape{"Phone9x16Small", {720, 1280}, 2.0f, {}},
                      Shape{"Phone9x20Notch", {1080, 2400}, 2.75f, {100, 50, 0, 0}},
                      Shape{"Tablet10x16Low", {800, 1280}, 1.0f, {}},
                      Shape{"Tablet3x4", {1536, 2048}, 2.0f, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
