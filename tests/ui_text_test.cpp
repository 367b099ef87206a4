// Text labels drawn offscreen: any text renders, bounded and inside its rectangle, and is
// rasterised once per change, however long or unusual it is (very long names, emoji,
// right-to-left scripts, broken bytes, stacked marks, control characters).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using platform::ui::TextLabel;
using platform::ui::TextOverflow;
namespace video = platform::video;

// Joins whole copies byte by byte, so multi-byte characters stay intact; a count of zero or less
// gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A 1080 x 1920 screen and canvas: one canvas unit is one pixel.
class UiText : public ::testing::Test {
 protected:
  // Input state lives outside the fixture, so it is reset before each test builds its own engine
  // and canvas.
  UiText() {
    platform::input::Reset();
    auto display =
        video::Display::Open({.backend = video::Backend::Offscreen, .size = {1080, 1920}});
    // If no display opens, ui_ stays null and construction still finishes. Each test therefore
    // begins with ASSERT_TRUE(ui_), which must come before any call to Stats.
    if (display) ui_ = std::make_unique<platform::ui::UiSystem>(engine_, std::move(display));
    root_ = &engine_.CreateObject("Root");
    root_->AddComponent<platform::ui::Canvas>();
  }
  ~UiText() override {
    // The interface and the display it was given go first, while the engine still exists; only
    // then is the shared screen state reset.
    ui_.reset();
    platform::screen::Reset();
  }
  // The label hangs under the canvas object, and its size is in canvas units, which are pixels
  // here. It is drawn only when a frame runs, so a test can still change it after this returns.
  TextLabel& Label(glm::vec2 size, std::string text, float fontSize = 48) {
    SceneObject& object = engine_.CreateObject("Label", root_);
    object.transform().EnsureRect().sizeDelta = size;
    auto& label = object.AddComponent<TextLabel>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    return label;
  }
  video::TextStats Stats(const TextLabel& label) {
    auto stats = ui_->display()->TextStatsOf(label);
    // Not fatal, since a function that returns a value cannot use ASSERT. A missing record fails
    // the test, and the default stats let the caller go on without dereferencing an empty
    // optional.
    EXPECT_TRUE(stats);
    return stats.value_or(video::TextStats{});
  }

  // Declared before ui_, which is constructed with a reference to it; members are destroyed in
  // reverse order, so the engine outlives its user.
  Engine engine_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
  SceneObject* root_ = nullptr;
};

TEST_F(UiText, UnusualTextsRenderOnceAndFitTheirRectangle) {
  ASSERT_TRUE(ui_);
  struct Case {
    const char* what;
    std::string text;
    bool truncated;
  } cases[] = {
      {"a plain name", "Alice", false},
      {"a name of 10,000 characters", Repeat("Bartholomew ", 834).substr(0, 10000), true},
      {"10,000 characters without a space", std::string(10000, 'W'), true},
      {"emoji, some the font lacks",
       "Go! \xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\xA8\xE2\x80\x8D"
       "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
       false},
      {"Arabic", "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89 \xD8\xA7\xD9\x84\xD8\xAD\xD8\xB3\xD9\x86",
       false},
      {"Hebrew mixed with digits and Latin",
       "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 42 Dana \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", false},
      {"a very long Arabic name", Repeat("\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF ", 2000), true},
      {"ill-formed bytes", "ab\xC3\x28\xFF\xFE\xE2\x82 cd", false},
      {"a letter with 10,000 combining marks", "Z" + Repeat("\xCC\x81", 10000), false},
      {"10,000 zero-width spaces", Repeat("\xE2\x80\x8B", 10000) + "Bob", true},
      {"control characters and line breaks", std::string("Tab\there\nnew\rline\x01\x7F end"),
       false},
      {"a right-to-left override",
       "\xE2\x80\xAE"
       "evil.exe",
       false},
  };
  std::vector<TextLabel*> labels;
  // Labels are added in the order of the cases, so one index serves both lists below.
  for (const auto& c : cases) labels.push_back(&Label({600, 70}, c.text));
  engine_.RunFrame();
  // Nothing changes in these frames, so the count must still be 1 after four frames in all.
  for (int i = 0; i < 3; ++i) engine_.RunFrame();

  for (size_t i = 0; i < labels.size(); ++i) {
    const auto& c = cases[i];
    video::TextStats stats = Stats(*labels[i]);
    EXPECT_EQ(stats.rasterisations, 1) << c.what;
    // Something must be drawn even for broken bytes or thousands of invisible characters; an empty
    // raster would pass the upper bounds below.
    EXPECT_GT(stats.rasterPixels.x, 0) << c.what;
    EXPECT_LE(stats.rasterPixels.x, 600) << c.what;
    EXPECT_LE(stats.rasterPixels.y, 70) << c.what;
    // Length alone does not decide this: the letter with 10,000 marks is over 20,000 bytes, yet it
    // is expected to fit whole.
    EXPECT_EQ(stats.truncated, c.truncated) << c.what;
  }
}

TEST_F(UiText, ALabelIsRasterisedAgainOnlyWhenItsTextOrSizeChanges) {
  ASSERT_TRUE(ui_);
  TextLabel& label = Label({400, 80}, "27");
  engine_.RunFrame();
  label.SetColor({1, 0, 0, 1});  // a tint, not a new raster
  engine_.RunFrame();
  EXPECT_EQ(Stats(label).rasterisations, 1);

  label.SetText("26");
  engine_.RunFrame();
  // The second frame shows that a change costs one raster, not one per frame: the count goes from
  // 1 to 2.
  engine_.RunFrame();
  EXPECT_EQ(Stats(label).rasterisations, 2);

  // Scaling by a few percent stays on the same raster size step.
  label.gameObject().transform().localScale = {1.02f, 1.02f, 1};
  engine_.RunFrame();
  EXPECT_EQ(Stats(label).rasterisations, 2);
  label.gameObject().transform().localScale = {2, 2, 1};
  engine_.RunFrame();
  EXPECT_EQ(Stats(label).rasterisations, 3);
  // Text is rasterised at the size it is drawn: font size 48 at scale 2 gives 96.
  EXPECT_EQ(Stats(label).fontPixels, 96);
}

// The same box and font size three ways: shrinking that suffices, no shrinking, and shrinking that
// stops at its minimum with text still left over.
TEST_F(UiText, ShrinkingFitsTheWholeTextBeforeCuttingIt) {
  ASSERT_TRUE(ui_);
  TextLabel& fits = Label({400, 80}, "Christopher Columbus", 60);
  fits.SetOverflow(TextOverflow::Shrink);
  TextLabel& cut = Label({400, 80}, "Christopher Columbus", 60);
  TextLabel& tooLong = Label({400, 80}, Repeat("Christopher Columbus ", 500), 60);
  tooLong.SetOverflow(TextOverflow::Shrink);
  tooLong.SetMinFontSize(20);
  engine_.RunFrame();

  EXPECT_LT(Stats(fits).fontPixels, 60);
  // Between half the requested size and just under it: the text was made smaller, but not
  // needlessly tiny.
  EXPECT_GE(Stats(fits).fontPixels, 30);
  EXPECT_FALSE(Stats(fits).truncated);
  // Without Shrink the size stays as asked and the text is cut instead.
  EXPECT_EQ(Stats(cut).fontPixels, 60);
  EXPECT_TRUE(Stats(cut).truncated);
  // 500 copies make 10,500 characters, so shrinking goes right down to the minimum set above and
  // the rest is cut.
  EXPECT_EQ(Stats(tooLong).fontPixels, 20);
  EXPECT_TRUE(Stats(tooLong).truncated);
  for (TextLabel* label : {&fits, &cut, &tooLong}) EXPECT_LE(Stats(*label).rasterPixels.x, 400);
}

TEST_F(UiText, WrappedTextStaysInsideItsBox) {
  ASSERT_TRUE(ui_);
  // 40 sentences of 42 characters, 1,680 in all, are far more than this box holds at size 32, so
  // the height limit has to cut them.
  TextLabel& help = Label({500, 300}, Repeat("Drop a card on a pile of the same colour. ", 40), 32);
  help.SetWrap(true);
  TextLabel& word = Label({200, 300}, "Supercalifragilisticexpialidocious\nok", 32);
  word.SetWrap(true);
  engine_.RunFrame();
  EXPECT_TRUE(Stats(help).truncated);
  EXPECT_LE(Stats(help).rasterPixels.x, 500);
  EXPECT_LE(Stats(help).rasterPixels.y, 300);
  // A single line at size 32 could not reach 200 pixels, so this fails if wrapping is ignored.
  EXPECT_GT(Stats(help).rasterPixels.y, 200) << "several lines";
  // The 34-letter word continues on further lines, so nothing is lost, and the line break before
  // "ok" still fits the height.
  EXPECT_FALSE(Stats(word).truncated);
  EXPECT_LE(Stats(word).rasterPixels.x, 200) << "a word wider than the box is broken";
}

}  // namespace
