// The match screen on every common phone and tablet shape, at two densities each, and in
// landscape desktop windows: in play, no control, label or card overlaps another or the
// banner, nothing leaves the screen or its safe area, no label is cut, and in a window the
// cards are large enough to read; the pause and result dialogs fit too. The frames are saved
// beside the test program (fit_<w>x<h>_<density>.png) to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"
#include "platform/video/display.h"
#include "support/match_fixture.h"
#include "support/screen_boxes.h"
#include "table/ui_card.h"

namespace {

namespace video = platform::video;
using test_support::Box;
using test_support::Overlap;

// One screen to lay the match out on. The insets are in pixels, like the size. Where minCardPixels
// stays 0, the height check passes for any card.
struct Shape {
  const char* name;
  glm::ivec2 pixels;
  float density;
  platform::screen::Insets safeArea;
  float minCardPixels = 0.0f;  // the least height of a hand card on screen, when it matters
};

class ScreenFitTest : public test_support::MatchFixture,
                      public ::testing::WithParamInterface<Shape> {
 protected:
  ScreenFitTest() {
    // The fixture's UI goes before its replacement is made. Assigning alone would build the new
    // one first, and two would exist over one engine for a moment.
    ui_.reset();
    ui_ = std::make_unique<platform::ui::UiSystem>(
        *engine_,
        video::Display::Open({.backend = video::Backend::Offscreen, .size = GetParam().pixels}));
    // Size, density and insets are in place before a test loads the match, so the first layout
    // already uses them.
    platform::screen::Set({GetParam().pixels, GetParam().density});
    platform::screen::SetSafeAreaInsets(GetParam().safeArea);
  }
  // The insets are global state; left set, a notch would carry over into the next shape's test.
  ~ScreenFitTest() override { platform::screen::SetSafeAreaInsets({}); }

  std::map<const platform::SceneObject*, Box> Boxes() const {
    return test_support::ScreenBoxes(*engine_);
  }
};

TEST_P(ScreenFitTest, NothingOverlapsNothingLeavesTheSafeAreaAndNoLabelIsCut) {
  const Shape shape = GetParam();
  // Saved before the match loads, so that its name labels show these nine and ten letter names
  // when the check for cut text runs.
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Charlotte", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Maximilian", "Male", 0);
  LoadMatch();
  RunUntilInGame();
  // Stops the computer from playing a card while the boxes are being measured; the second that
  // follows lets movement settle.
  computer().CancelAllTasks();
  RunFor(1.0);

  const auto all = Boxes();
  // Looks an object up among the boxes drawn. A missing one is reported by name and stands in as
  // an empty box, so the remaining checks still run.
  auto BoxOf = [&](const platform::SceneObject* object, std::string name) {
    auto it = all.find(object);
    EXPECT_NE(it, all.end()) << name << " is not drawn";
    Box box = it == all.end() ? Box{} : it->second;
    box.name = std::move(name);
    return box;
  };
  std::vector<Box> boxes;
  boxes.push_back(BoxOf(engine_->Find("Table/Controls/PauseButton"), "pause control"));
  for (int seatId = 0; seatId < 2; ++seatId) {
    const std::string seatName = seatId == 0 ? "local " : "computer ";
    platform::SceneObject& seatObject = seat(seatId).gameObject();
    for (const char* part : {"Avatar", "Name", "Score", "CardsIcon", "DrawPile"}) {
      boxes.push_back(BoxOf(seatObject.Find(part), seatName + part));
    }
    int i = 0;
    for (auto& view : seat(seatId).hand()) {
      boxes.push_back(BoxOf(view->rect(), seatName + "hand card " + std::to_string(i++)));
    }
  }
  // Covers both hands. Boxes are in screen pixels, so the limit is compared with the height as
  // drawn, after all scaling.
  for (int seatId = 0; seatId < 2; ++seatId) {
    for (auto& view : seat(seatId).hand()) {
      const Box box = BoxOf(view->rect(), "hand card");
      EXPECT_GE(box.max.y - box.min.y, shape.minCardPixels) << "a hand card is too small to read";
    }
  }
  boxes.push_back(BoxOf(engine_->Find("Table/CenterPileOne/Slot"), "center pile 0"));
  boxes.push_back(BoxOf(engine_->Find("Table/CenterPileTwo/Slot"), "center pile 1"));

  const glm::vec2 screen(shape.pixels);
  const auto& safe = shape.safeArea;
  for (const Box& box : boxes) {
    // The y axis points up: min.y is held against the bottom inset and max.y against the top one.
    // Half a pixel is allowed for rounding, so without insets a screen 1080 wide takes x from -0.5
    // to 1080.5.
    EXPECT_TRUE(box.min.x >= safe.left - 0.5f && box.min.y >= safe.bottom - 0.5f &&
                box.max.x <= screen.x - safe.right + 0.5f &&
                box.max.y <= screen.y - safe.top + 0.5f)
        << box.name << " leaves the safe area: " << box.min.x << "," << box.min.y << " - "
        << box.max.x << "," << box.max.y;
  }
  // Starting b after a compares each pair once and no box with itself.
  for (size_t a = 0; a < boxes.size(); ++a) {
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      EXPECT_FALSE(Overlap(boxes[a], boxes[b])) << boxes[a].name << " overlaps " << boxes[b].name;
    }
  }
  // Without a banner in the scene, or with it switched off, this part is skipped. The banner is
  // not put into boxes, so it is not itself held to the safe area.
  if (platform::SceneObject* banner = engine_->Find("AdsOverlay/Banner");
      banner && banner->activeInHierarchy()) {
    const Box bannerBox = BoxOf(banner, "banner");
    for (const Box& box : boxes) {
      EXPECT_FALSE(Overlap(box, bannerBox)) << box.name << " lies under the banner";
    }
  }
  platform::ui::WalkCanvases(*engine_, [&](const platform::ui::UiNode& node) {
    if (auto* label = node.object->GetComponent<platform::TextLabel>()) {
      // Leaves only this node; the walk goes on. Labels for which the display has no statistics
      // are passed over as well.
      if (!node.object->activeInHierarchy()) return;
      auto stats = ui_->display()->TextStatsOf(*label);
      if (stats) {
        EXPECT_FALSE(stats->truncated) << node.object->name() << " is cut";
      }
    }
  });
  // The result screen: its panel, headline and controls stay clear of the cut-outs and of the
  // banner's strip (the tallest banner is 60 density-independent units).
  SetCards(local(), test_support::MakeCards({"Blue Five Moon"}), {});
  // The local hand is down to one card, of the same colour as this pile's top, so dragging it
  // there empties the hand and ends the match.
  SetTop(0, test_support::MakeCard("Blue One Star"));
  Drag(ScreenPointOf(*seat(0).hand().at(0)->rect()), ScreenPointOf(*game().GetCenterPileRect(0)));
  RunFor(1.5);
  ASSERT_TRUE(engine_->Find("Dialogs/GameOver")->activeInHierarchy());
  // Measured again, because the earlier map was taken before the dialog was shown.
  const auto result = Boxes();
  // At density 3 and with no bottom inset the strip is 180 pixels high. It is kept clear whether
  // or not a banner is showing.
  const float strip = safe.bottom + 60.0f * shape.density;
  for (const char* part : {"Panel", "Title", "PlayAgain", "Home"}) {
    const platform::SceneObject* object =
        engine_->Find(std::string("Dialogs/GameOver/Content/") + part);
    ASSERT_NE(object, nullptr) << part;
    const Box box = result.at(object);
    EXPECT_TRUE(box.min.x >= safe.left - 0.5f && box.min.y >= strip - 0.5f &&
                box.max.x <= screen.x - safe.right + 0.5f &&
                box.max.y <= screen.y - safe.top + 0.5f)
        << "result " << part << ": " << box.min.x << "," << box.min.y << " - " << box.max.x << ","
        << box.max.y << " (banner strip up to " << strip << ")";
  }
  // The cast drops the fraction, so a density of 2.625 gives 262, as in fit_1080x2160_262.png.
  // Size and density together keep the shapes from overwriting each other's picture.
  const std::string file = "fit_" + std::to_string(shape.pixels.x) + "x" +
                           std::to_string(shape.pixels.y) + "_" +
                           std::to_string(static_cast<int>(shape.density * 100)) + ".png";
  // The link /proc/self/exe, which Linux provides, resolves to the test program, so the picture
  // lands beside it whatever the working directory. By now the frame shows the result screen.
  ui_->display()->SaveFrame(
      (std::filesystem::canonical("/proc/self/exe").parent_path() / file).string());
}

TEST_P(ScreenFitTest, ThePauseDialogFitsTheScreen) {
  const Shape shape = GetParam();
  LoadMatch();
  RunUntilInGame();
  computer().CancelAllTasks();
  game().PauseGame();
  RunFor(1.0);
  // Ends the test here if the dialog did not open, since the lookups with at() below throw for an
  // object that was not drawn.
  ASSERT_TRUE(engine_->Find("Dialogs/PauseDialog")->activeInHierarchy());
  const auto all = Boxes();
  std::vector<Box> controls;
  const glm::vec2 screen(shape.pixels);
  const auto& safe = shape.safeArea;
  for (const char* part :
       {"Panel", "Title", "Resume", "Restart", "Home", "SoundSwitch", "MusicSwitch"}) {
    Box box = all.at(engine_->Find(std::string("Dialogs/PauseDialog/") + part));
    box.name = part;
    // Held to the safe area only: unlike the result screen, this dialog may reach into the
    // banner's strip.
    EXPECT_TRUE(box.min.x >= safe.left - 0.5f && box.min.y >= safe.bottom - 0.5f &&
                box.max.x <= screen.x - safe.right + 0.5f &&
                box.max.y <= screen.y - safe.top + 0.5f)
        << "pause " << part << ": " << box.min.x << "," << box.min.y << " - " << box.max.x << ","
        << box.max.y;
    // The panel lies behind all the other parts and would overlap each of them, so it is left out
    // of the pairwise check. The string_view compares the text, where two char pointers would
    // compare addresses.
    if (std::string_view(part) != "Panel") controls.push_back(box);
  }
  for (size_t a = 0; a < controls.size(); ++a) {
    for (size_t b = a + 1; b < controls.size(); ++b) {
      EXPECT_FALSE(Overlap(controls[a], controls[b]))
          << controls[a].name << " overlaps " << controls[b].name;
    }
  }
}

// The least card heights for the windows are about a fifth of the window's height, such as 110 of
// 540 and 290 of 1440. The names become part of the test names, which allow only letters, digits
// and underscores, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenFitTest,
    ::testing::Values(
        Shape{"Phone9x16", {1080, 1920}, 3.0f, {}}, Shape{"Phone9x16Small", {720, 1280}, 2.0f, {}},
        Shape{"Phone9x18", {1080, 2160}, 2.625f, {}},
        Shape{"Phone9x18Dense", {1440, 2880}, 4.0f, {}},
        Shape{"Phone9x19_5Notch", {1080, 2340}, 2.75f, {120, 60, 0, 0}},
        Shape{"Phone9x19_5", {1170, 2532}, 3.0f, {}}, Shape{"Phone9x20", {720, 1600}, 2.0f, {}},
        Shape{"Phone9x20Notch", {1080, 2400}, 2.75f, {100, 50, 0, 0}},
        Shape{"Tablet10x16", {1200, 1920}, 2.0f, {}},
        Shape{"Tablet10x16Low", {800, 1280}, 1.0f, {}}, Shape{"Tablet2x3", {1080, 1620}, 2.0f, {}},
        Shape{"Tablet2x3Low", {720, 1080}, 1.5f, {}}, Shape{"Tablet3x4", {1536, 2048}, 2.0f, {}},
        Shape{"Tablet3x4Low", {768, 1024}, 1.0f, {}},
        // Desktop windows, laid out for landscape.
        Shape{"Window960x540", {960, 540}, 1.0f, {}, 110.0f},
        Shape{"Window1280x720", {1280, 720}, 1.0f, {}, 140.0f},
        Shape{"Window1920x1080", {1920, 1080}, 1.0f, {}, 220.0f},
        Shape{"Window2560x1440", {2560, 1440}, 1.0f, {}, 290.0f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
