// The first frame's texts laid out ahead: the list a start leaves for the next, read back only
// whole, and a text laid out ahead taken only for the very request a label makes.

#include "platform/video/first_frame_texts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_label.h"
#include "platform/video/font_cache.h"
#include "platform/video/font_library.h"
#include "platform/video/text_cache.h"
#include "support/scratch_dir.h"

namespace {

using platform::video::FirstFrameTexts;
using platform::video::KeptTextRequest;
using test_support::ScratchDir;

// Spells out the request that Draw() leads to: the label's box of 237 by 62, its font size 52 and
// its least size 7, each doubled to 474 by 124, 104 and 14. The first noted request is compared
// with this one, so a change to the label in SetUp() or to Draw() needs the same change here.
KeptTextRequest Title(std::string text = "Fenzo") {
  KeptTextRequest r;
  r.text = std::move(text);
  r.font = platform::ui::kDefaultFont;
  r.pixelSize = 104;
  r.minPixelSize = 14;
  r.boxWidth = 474;
  r.boxHeight = 124;
  r.overflow = platform::ui::TextOverflow::Shrink;
  return r;
}

TEST(FirstFrameTextsTest, ReadsBackWhatWasWritten) {
  ScratchDir dir;
  EXPECT_EQ(platform::video::ReadFirstFrameTexts(dir.Path()), FirstFrameTexts{});
  // The text holds a space, a line break and characters of several bytes, which would break up a
  // list parted by spaces and lines if they were written as they are. Wrapping, alignment and
  // overflow are set as well, so that more than the text has to survive the trip.
  KeptTextRequest odd = Title("two words\nand a line, \xc3\xbc \xe2\x9c\x93");
  odd.wrap = true;
  odd.horizontalAlign = 2;
  odd.overflow = platform::ui::TextOverflow::Ellipsis;
  const FirstFrameTexts list{540, 960, {Title(), odd}};
  platform::video::WriteFirstFrameTexts(dir.Path(), list);
  EXPECT_EQ(platform::video::ReadFirstFrameTexts(dir.Path()), list);
}

TEST(FirstFrameTextsTest, AnythingElseInItsPlaceReadsAsNoList) {
  // What follows the text on a well-formed line: the font as hexadecimal bytes, then the numbers.
  // It starts with a space so that a case can put its own text field straight before it, such as
  // 41 for the letter A. A single dash is how an empty string is written.
  const std::string line = " 666f6e74732f44656a61567553616e732e747466 25 14 477 40 1 0 1\n";
  const std::string cases[] = {
      "",
      "FZTEXTS2 540 960\n",                          // another format
      "FZTEXTS1 540\n",                              // cut short
      "FZTEXTS1 540 960\n41zz" + line,               // not hexadecimal
      "FZTEXTS1 540 960\n414" + line,                // half a byte
      "FZTEXTS1 540 960\n-" + line,                  // no text
      "FZTEXTS1 540 960\n41 - 25 14 477 40 1 0 1",   // no font
      "FZTEXTS1 540 960\n41 41 0 14 477 40 1 0 1",   // no size
      "FZTEXTS1 540 960\n41 41 25 14 477 40 7 0 1",  // no such overflow
      "FZTEXTS1 540 960\n41" + line + "x",           // something after the texts
  };
  for (const std::string& text : cases) {
    // Each case gets its own folder, so no list from the case before can be read. The stream is a
    // temporary that ends with its statement, which writes the text out and closes the file before
    // it is read back.
    ScratchDir dir;
    std::ofstream(dir / "first-frame-texts.list") << text;
    EXPECT_EQ(platform::video::ReadFirstFrameTexts(dir.Path()), FirstFrameTexts{}) << text;
  }
}

class TextsAheadTest : public testing::Test {
 protected:
  // A failed ASSERT here skips the test's body, but TearDown() still runs, which is why it checks
  // both pointers.
  void SetUp() override {
    ASSERT_NE(platform::video::LoadFonts(), nullptr);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    label_ = &engine_.CreateObject("Title").AddComponent<platform::ui::TextLabel>();
    label_->SetText("Fenzo");
    label_->SetFontSize(52);
    label_->SetMinFontSize(7);
    label_->SetOverflow(platform::ui::TextOverflow::Shrink);
  }
  void TearDown() override {
    // The software renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // As the display asks: the label's box in its units, at twice its size on screen.
  const platform::video::CachedText& Draw(platform::video::TextCache& cache) {
    return cache.Get(*label_, {237, 62}, 104, 1);
  }

  platform::Engine engine_;
  platform::ui::TextLabel* label_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextsAheadTest, TheFirstFrameNotesItsTextsOnceAndTheNextStartTakesThem) {
  std::vector<KeptTextRequest> noted;
  glm::ivec2 size{0};
  {
    // This block is the first start. Its caches are gone at the closing brace, and only the noted
    // requests and the texture's size live on to be compared with the second start.
    platform::video::FontCache fonts;
    platform::video::TextCache cache(renderer_, fonts);
    size = Draw(cache).texture.size;
    label_->SetText("Fenzo!");
    Draw(cache);
    label_->SetText("Fenzo");
    Draw(cache);  // the same request again: noted once
    // Taking the list also ends the noting: the text drawn afterwards is not noted, so the second
    // take is empty. The three draws before it leave two entries, "Fenzo" and then "Fenzo!".
    noted = cache.TakeRendered();
    label_->SetText("later");
    Draw(cache);
    EXPECT_TRUE(cache.TakeRendered().empty());
    EXPECT_EQ(cache.takenAhead(), 0);
  }
  ASSERT_EQ(noted.size(), 2u);
  EXPECT_EQ(noted[0], Title());

  // Laid out ahead, the very pixels a label's own layout gives.
  platform::video::TextsAhead ahead = platform::video::RenderTextsAhead({noted[0]});
  ASSERT_EQ(ahead.texts.size(), 1u);
  platform::video::FontCache fresh;
  platform::video::TextRaster own = platform::video::RenderText(fresh, noted[0].Request());
  ASSERT_NE(own.surface, nullptr);
  SDL_Surface* early = ahead.texts[0].surface.get();
  // The sizes must agree before the bytes are compared, since memcmp reads one surface's pitch
  // times its height from both.
  ASSERT_EQ(glm::ivec2(early->w, early->h), glm::ivec2(own.surface->w, own.surface->h));
  EXPECT_EQ(std::memcmp(early->pixels, own.surface->pixels,
                        static_cast<size_t>(own.surface->pitch) * own.surface->h),
            0);
  // The surface from RenderText() is freed by hand; the early one is held by its entry in ahead
  // and moves on with it into the cache.
  SDL_FreeSurface(own.surface);

  platform::video::FontCache fonts;
  platform::video::TextCache cache(renderer_, fonts);
  cache.OfferAhead(std::move(ahead));
  label_->SetText("Fenzo?");
  Draw(cache);  // another request lays itself out
  EXPECT_EQ(cache.takenAhead(), 0);
  label_->SetText("Fenzo");
  EXPECT_EQ(Draw(cache).texture.size, size);
  EXPECT_EQ(cache.takenAhead(), 1);
}

// Fonts warmed at another size lay a text out to the very pixels fresh ones give.
TEST_F(TextsAheadTest, WarmedFontsLayTextsOutAsFreshOnesDo) {
  platform::video::TextsAhead warmed =
      platform::video::WarmFontsAhead({"fonts/DejaVuSans-Bold.ttf", "fonts/DejaVuSans.ttf"});
  EXPECT_TRUE(warmed.texts.empty());
  ASSERT_NE(warmed.fonts, nullptr);
  const KeptTextRequest title = Title();
  // The same request goes through the warmed cache and a fresh one. The pixel size is compared
  // too, because a shrinking text may settle below the 104 it asks for.
  platform::video::TextRaster early = platform::video::RenderText(*warmed.fonts, title.Request());
  platform::video::FontCache fresh;
  platform::video::TextRaster own = platform::video::RenderText(fresh, title.Request());
  ASSERT_NE(early.surface, nullptr);
  ASSERT_NE(own.surface, nullptr);
  ASSERT_EQ(glm::ivec2(early.surface->w, early.surface->h),
            glm::ivec2(own.surface->w, own.surface->h));
  EXPECT_EQ(early.pixelSize, own.pixelSize);
  EXPECT_EQ(std::memcmp(early.surface->pixels, own.surface->pixels,
                        static_cast<size_t>(own.surface->pitch) * own.surface->h),
            0);
  SDL_FreeSurface(early.surface);
  SDL_FreeSurface(own.surface);
}

TEST(FirstFrameTextsTest, FontsNamedInASceneAreEachFoundOnce) {
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Home", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "TextLabel",
                                         "fields": {"font": "fonts/DejaVuSans-Bold.ttf"}}]},
      {"name": "Row", "children": [
        {"name": "Plain", "components": [{"type": "TextLabel", "fields": {"text": "a"}}]},
        {"name": "Again", "components": [{"type": "TextLabel",
                                           "fields": {"font": "fonts/DejaVuSans-Bold.ttf"}}]}]},
      {"name": "Picture", "components": [{"type": "Image",
                                           "fields": {"font": "not a label's"}}]}]}]})");
  // The bold font is named by two labels and listed once. The label that names no font adds the
  // plain one, and the font field of the Image is passed over, as it is not a label's.
  EXPECT_EQ(platform::video::FontsNamedIn(scene),
            (std::vector<std::string>{"fonts/DejaVuSans-Bold.ttf", "fonts/DejaVuSans.ttf"}));
  // Null, or "objects" holding a number, must give an empty list and not an exception.
  EXPECT_TRUE(platform::video::FontsNamedIn(nlohmann::json()).empty());
  EXPECT_TRUE(platform::video::FontsNamedIn(nlohmann::json::parse(R"({"objects": 3})")).empty());
}

}  // namespace
