// The match screen drawn offscreen at both phone sizes, during the countdown and with a card
// in the local player's hand being dragged: every picture and label lies on the screen, no
// label is cut, nothing fails to load. The frames are saved beside the test program
// (match_<moment>_<w>x<h>.png) to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game.h"
#include "home/player_preferences.h"
#include "platform/ui/affine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_tree.h"
#include "platform/video/display.h"
#include "support/match_fixture.h"
#include "table/ui_card.h"

namespace {

namespace video = platform::video;

// Plays a match at each of two screen sizes and judges the drawn frames. The fixture swaps its UI
// system for one with an offscreen display of the size under test; the test then steers the match
// to two moments and calls Look at each, which saves the frame and walks the canvases. The log is
// read last, so it covers loading as well as play.
std::filesystem::path OutputDir() {
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}

class MatchRenderTest : public test_support::MatchFixture,
                        public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  // The old UI system has to go first: assigning straight from make_unique would build the new one
  // on the same engine while the old one still existed.
  MatchRenderTest() {
    ui_.reset();
    ui_ = std::make_unique<platform::ui::UiSystem>(
        *engine_, video::Display::Open({.backend = video::Backend::Offscreen, .size = GetParam()}));
  }
  video::Display& display() { return *ui_->display(); }

  // Saves the frame and checks what it shows.
  void Look(const std::string& moment) {
    const glm::ivec2 size = GetParam();
    const std::string name =
        "match_" + moment + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    ASSERT_TRUE(display().SaveFrame((OutputDir() / name).string()));
    platform::ui::WalkCanvases(*engine_, [&](const platform::ui::UiNode& node) {
      auto* graphic = node.object->GetComponent<platform::ui::Graphic>();
      if (!graphic || !graphic->enabled()) return;
      const auto world = platform::ui::Affine2::From(node.world);
      // All four corners are tested, because a turned rectangle can stick out at a corner that min
      // and max alone would miss.
      for (glm::vec2 corner :
           {node.rect.min, node.rect.max, glm::vec2(node.rect.min.x, node.rect.max.y),
            glm::vec2(node.rect.max.x, node.rect.min.y)}) {
        const glm::vec2 at = world.Apply(corner);
        // Half a pixel of slack allows for rounding: on a screen 540 wide, x may run from -0.5 to
        // 540.5.
        EXPECT_TRUE(at.x >= -0.5f && at.y >= -0.5f && at.x <= size.x + 0.5f &&
                    at.y <= size.y + 0.5f)
            << moment << ": " << node.object->name() << " reaches " << at.x << ", " << at.y;
      }
      if (auto* label = node.object->GetComponent<platform::TextLabel>()) {
        auto stats = display().TextStatsOf(*label);
        // ASSERT returns from this lambda only, before the next line would read stats that are not
        // there.
        ASSERT_TRUE(stats) << moment << ": " << node.object->name() << " was not drawn";
        EXPECT_FALSE(stats->truncated) << moment << ": " << node.object->name() << " is cut";
      }
    });
  }
};

TEST_P(MatchRenderTest, CountdownAndPlayFitTheScreen) {
  Fenzo::PlayerPreferences::SaveLocalPlayerProfile("Charlotte", 0);
  Fenzo::PlayerPreferences::SaveAIProfile("Maximilian", "Male", 0);
  LoadMatch();
  auto* number = engine_->Find("Overlay/StartCounter/Number")->GetComponent<platform::TextLabel>();
  RunUntil([&] { return number->text() == "3"; }, 5.0);
  RunFrame();
  Look("countdown");

  RunUntilInGame();
  RunFor(0.25);
  const Fenzo::UICard& card = *seat(0).hand().at(1);
  const glm::vec2 from = ScreenPointOf(*card.rect());
  const glm::vec2 to = ScreenPointOf(*game().GetCenterPileRect(0));
  platform::input::InjectPress(from);
  RunFrame();
  // The finger stops 60% of the way to the pile and is not released, so the card is still held
  // when the frame is saved.
  platform::input::InjectMove(from + (to - from) * 0.6f);
  RunFrame();
  // A dragged card hangs from the canvas root instead of its hand, so this ends the test if the
  // press did not pick the card up.
  ASSERT_EQ(card.rect()->parent(), game().canvasRoot());
  Look("drag");

  for (const auto& line : Log().Lines()) {
    EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    EXPECT_EQ(line.find("not made"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MatchRenderTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
