// The first frame's kept rasters read ahead: the list a start leaves for the next, read back
// only whole and only for the window size it was made at, and a raster read ahead taken only
// under the very key the frame asks for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/ui/sprite.h"
#include "platform/video/raster_file_cache.h"
#include "platform/video/raster_prefetch.h"
#include "platform/video/sprite_cache.h"
#include "platform/video/svg_raster.h"
#include "support/scratch_dir.h"

namespace {

using platform::video::FirstFrameRasters;
using platform::video::PrefetchedRaster;
using platform::video::RasterFileCache;
using platform::video::RasterKey;
using platform::video::SpriteCache;
using test_support::ScratchDir;

constexpr uint32_t kArgb = SDL_PIXELFORMAT_ARGB8888;

const std::string kSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
    "<rect width='10' height='10' fill='#00ff00'/></svg>";

RasterKey KeyOf(const std::string& bytes, int w, int h) {
  return RasterKey{platform::video::HashPictureBytes(bytes), w, h, false, 0xFFFFFF, kArgb};
}

TEST(FirstFrameListTest, ReadsBackWhatWasWritten) {
  ScratchDir dir;
  RasterFileCache files(dir.Path(), 1u << 20);
  EXPECT_EQ(files.ReadFirstFrame(), FirstFrameRasters{});
  FirstFrameRasters list{540, 960, {KeyOf("a", 540, 960), KeyOf("b", 120, 80)}};
  list.keys[1].halfTurn = true;
  list.keys[1].tint = 0x336699;
  files.WriteFirstFrame(list);
  EXPECT_EQ(files.ReadFirstFrame(), list);
}

TEST(FirstFrameListTest, AnythingElseInItsPlaceReadsAsNoList) {
  const std::string cases[] = {
      "",
      "FZFIRST2 540 960\n",                                // another format
      "FZFIRST1 540\n",                                    // cut short
      "FZFIRST1 540 960\n12 zz 3c0 0 ffffff 16362004\n",   // not a number
      "FZFIRST1 540 960\n12 0 3c0 0 ffffff 16362004\n",    // no width
      "FZFIRST1 540 960\n12 21c 3c0 0 ffffff 16362004 x",  // something after the keys
  };
  for (const std::string& text : cases) {
    ScratchDir dir;
    std::ofstream(dir / "first-frame.list") << text;
    EXPECT_EQ(RasterFileCache(dir.Path(), 1u << 20).ReadFirstFrame(), FirstFrameRasters{}) << text;
  }
}

// A kept raster stored with its list, as a start leaves them.
class FirstFramePrefetchTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, kArgb);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    std::vector<uint32_t> pixels(120 * 120, 0xFF0000FFu);  // opaque blue
    files_.Store(key_, {120, 120, 120 * 4, pixels.data()});
    files_.WriteFirstFrame({540, 960, {key_}});
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  ScratchDir dir_;
  RasterFileCache files_{dir_.Path(), 1u << 20};
  RasterKey key_ = KeyOf(kSquare, 120, 120);
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(FirstFramePrefetchTest, ReadsTheListedRastersForTheSameWindowSizeOnly) {
  auto same = platform::video::PrefetchFirstFrameOnAThread(files_, {540, 960}).get();
  ASSERT_EQ(same.rasters.size(), 1u);
  EXPECT_EQ(same.rasters[0].key, key_);
  EXPECT_EQ(same.rasters[0].surface->w, 120);
  EXPECT_TRUE(same.rasters[0].opaque);
  EXPECT_EQ(same.rasters[0].opaqueRows.size(), 120u);
  EXPECT_EQ(same.list, (FirstFrameRasters{540, 960, {key_}}));

  EXPECT_TRUE(platform::video::PrefetchFirstFrame(files_, {1080, 1920}).rasters.empty());
  std::filesystem::remove_all(dir_.Path());
  std::filesystem::create_directories(dir_.Path());
  files_.WriteFirstFrame({540, 960, {key_}});  // its raster is gone
  EXPECT_TRUE(platform::video::PrefetchFirstFrame(files_, {540, 960}).rasters.empty());
}

// A raster read ahead is taken only when the frame asks for exactly its key: another size,
// picture, turn or tint is made as ever.
TEST_F(FirstFramePrefetchTest, OnlyTheVeryKeyAskedForTakesARasterReadAhead) {
  struct Case {
    const char* what;
    int width;
    int height;
    bool halfTurn;
    uint32_t tint;
    bool taken;
  };
  const Case cases[] = {
      {"the same key", 120, 120, false, 0xFFFFFF, true},
      {"wider", 121, 120, false, 0xFFFFFF, false},
      {"taller", 120, 200, false, 0xFFFFFF, false},
      {"turned", 120, 120, true, 0xFFFFFF, false},
      {"tinted", 120, 120, false, 0x808080, false},
  };
  auto sprite = platform::ui::MakeSprite("square.svg", kSquare);
  for (const Case& c : cases) {
    // Its file cache holds nothing: a raster counted as read back is the one read ahead.
    ScratchDir empty;
    RasterFileCache none(empty.Path(), 1u << 20);
    SpriteCache kept(renderer_, 1u << 24, &none, 1);
    kept.OfferPrefetched(platform::video::PrefetchFirstFrame(files_, {540, 960}).rasters);
    const auto* texture =
        kept.Get(*sprite, {static_cast<float>(c.width), static_cast<float>(c.height)}, true, 1,
                 c.halfTurn, c.tint);
    ASSERT_NE(texture, nullptr) << c.what;
    EXPECT_EQ(kept.fileLoads(), c.taken ? 1 : 0) << c.what;
    EXPECT_EQ(kept.rasterisations(), c.taken ? 0 : 1) << c.what;
    // What the first frame made is what the next start is to read ahead.
    const std::vector<RasterKey> made = kept.TakeKeptMade();
    ASSERT_EQ(made.size(), 1u) << c.what;
    EXPECT_EQ(made[0] == key_, c.taken) << c.what;
  }
}

TEST_F(FirstFramePrefetchTest, RastersMadeAfterTheFirstAskAreNotNoted) {
  ScratchDir empty;
  RasterFileCache none(empty.Path(), 1u << 20);
  SpriteCache kept(renderer_, 1u << 24, &none, 1);
  auto sprite = platform::ui::MakeSprite("square.svg", kSquare);
  ASSERT_NE(kept.Get(*sprite, {120, 120}, true, 1), nullptr);
  EXPECT_EQ(kept.TakeKeptMade().size(), 1u);
  ASSERT_NE(kept.Get(*sprite, {140, 140}, true, 2), nullptr);
  EXPECT_TRUE(kept.TakeKeptMade().empty());
}

// A start with no list for its size makes the first scene's screen-filling picture at the
// window's size; the frame takes it as made (not read back), so it goes into a file for the next
// start like any raster made.
TEST_F(FirstFramePrefetchTest, WithoutAListTheScreenFillingPicturesAreMadeAhead) {
  ScratchDir assets;
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "first.json")
      << R"({"objects": [{"name": "Root", "components": [{"type": "Canvas"}], "children": [
           {"name": "Felt", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Image", "fields": {"sprite": {"asset": "felt.svg"}}}]}]}]})";
  std::ofstream(assets / "felt.svg", std::ios::binary) << kSquare;
  const std::string root = platform::assets::Root();
  platform::assets::SetRoot(assets.Path().string());
  const platform::video::FirstFrameGuess guess{"scenes/first.json", kArgb, 1};
  auto listed = platform::video::PrefetchFirstFrame(files_, {540, 960}, guess);
  auto guessed = platform::video::PrefetchFirstFrameOnAThread(files_, {90, 160}, guess).get();
  platform::assets::SetRoot(root);

  // A listed size reads its list and guesses nothing.
  ASSERT_EQ(listed.rasters.size(), 1u);
  EXPECT_EQ(listed.rasters[0].key, key_);
  ASSERT_EQ(guessed.rasters.size(), 1u);
  PrefetchedRaster& made = guessed.rasters[0];
  EXPECT_EQ(made.key, KeyOf(kSquare, 90, 160));
  EXPECT_FALSE(made.fromFile);
  SDL_Surface* expected = platform::video::RasteriseSvg(kSquare, {10, 10}, {90, 160}, kArgb, 1);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(made.surface->h, expected->h);
  EXPECT_EQ(std::memcmp(made.surface->pixels, expected->pixels,
                        static_cast<size_t>(expected->pitch) * expected->h),
            0);
  SDL_FreeSurface(expected);

  ScratchDir keptDir;
  RasterFileCache kept(keptDir.Path(), 1u << 24);
  SpriteCache cache(renderer_, 1u << 24, &kept, 1);
  cache.OfferPrefetched(std::move(guessed.rasters));
  auto sprite = platform::ui::MakeSprite("felt.svg", kSquare);
  ASSERT_NE(cache.Get(*sprite, {90, 160}, true, 1), nullptr);
  EXPECT_EQ(cache.rasterisations(), 1);
  EXPECT_EQ(cache.fileLoads(), 0);
  cache.SaveUnsaved();
  EXPECT_TRUE(kept.Load(KeyOf(kSquare, 90, 160), [&](int w, int h) {
    static std::vector<uint32_t> pixels;
    pixels.resize(static_cast<size_t>(w) * h);
    return platform::video::RasterPixels{w, h, w * 4, pixels.data()};
  }));
}

}  // namespace
