// The picture cache keeps what the screen shows: its budget follows the screen's pixel count,
// and when full it lets go of the rasters drawn longest ago, never of those of the frame drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "platform/video/sprite_cache.h"

namespace {

using platform::video::SpriteBudgetFor;
using platform::video::SpriteCache;

TEST(SpriteBudgetTest, FourScreensOfPixels) {
  struct Case {
    glm::ivec2 pixels;
    size_t bytes;
  };
  const Case cases[] = {
      {{540, 960}, 4u * 540 * 960 * 4},      // 8.3 MB
      {{1080, 1920}, 4u * 1080 * 1920 * 4},  // 33.2 MB
      {{1920, 1080}, 4u * 1080 * 1920 * 4},  // the shape does not matter, the pixels do
      {{320, 240}, 4u << 20},                // the least kept
      {{0, 0}, 4u << 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpriteBudgetFor(c.pixels), c.bytes) << c.pixels.x << "x" << c.pixels.y;
  }
}

// A cache over SDL's software renderer drawing into a plain surface, and a square picture.
class SpriteCacheEvictionTest : public testing::Test {
 protected:
  static constexpr size_t kRasterBytes = 40 * 40 * 4;  // a picture drawn at 40 x 40

  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    cache_ = std::make_unique<SpriteCache>(renderer_, 3 * kRasterBytes, nullptr, 1);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "square" + std::to_string(i) + ".svg";
      sprites_.push_back(
          platform::ui::MakeSprite(name,
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<rect width='10' height='10' fill='#" +
                                       std::string(i % 2 ? "ff0000" : "00ff00") + "'/></svg>"));
    }
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // Draws picture `i` in `frame`; true if it had to be rasterised (it was not held).
  bool Draw(int i, int64_t frame) {
    const int64_t before = cache_->rasterisations();
    EXPECT_NE(cache_->Get(*sprites_[static_cast<size_t>(i)], {40, 40}, true, frame), nullptr);
    return cache_->rasterisations() != before;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SpriteCache> cache_;
  std::vector<platform::ui::SpriteRef> sprites_;
};

TEST_F(SpriteCacheEvictionTest, LeastRecentlyDrawnGoFirst) {
  // Five pictures, one a frame, into a budget of three.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Draw(i, i + 1));
    cache_->Trim(i + 1);
    EXPECT_LE(cache_->bytes(), 3 * kRasterBytes);
  }
  EXPECT_EQ(cache_->count(), 3u);
  // The three drawn last are held, the two drawn first were let go of.
  EXPECT_FALSE(Draw(4, 6));
  EXPECT_FALSE(Draw(3, 6));
  EXPECT_FALSE(Draw(2, 6));
  EXPECT_TRUE(Draw(0, 7));
}

TEST_F(SpriteCacheEvictionTest, FrameDrawnIsKeptEvenOverBudget) {
  for (int i = 0; i < 5; ++i) Draw(i, 1);
  cache_->Trim(1);
  EXPECT_EQ(cache_->count(), 5u);  // all on screen now
  Draw(0, 2);
  cache_->Trim(2);  // the next frame shows one: the rest may go
  EXPECT_EQ(cache_->count(), 3u);
  EXPECT_FALSE(Draw(0, 3));
}

TEST_F(SpriteCacheEvictionTest, SmallerBudgetAppliesAtTheNextTrim) {
  for (int i = 0; i < 3; ++i) Draw(i, i + 1);
  cache_->Trim(3);
  EXPECT_EQ(cache_->count(), 3u);
  cache_->SetBudget(kRasterBytes);  // the screen shrank
  EXPECT_EQ(cache_->count(), 3u);
  cache_->Trim(4);
  EXPECT_EQ(cache_->bytes(), kRasterBytes);
  EXPECT_FALSE(Draw(2, 5));  // the one drawn last stays
}

TEST_F(SpriteCacheEvictionTest, UndrawnForLongGoEvenUnderBudget) {
  constexpr int64_t kLimit = SpriteCache::kForgetUndrawnFrames;
  Draw(0, 1);
  Draw(1, 1);
  for (int64_t frame = 2; frame <= kLimit; ++frame) {
    Draw(1, frame);
    cache_->Trim(frame);
  }
  EXPECT_EQ(cache_->count(), 2u);  // picture 0 last drawn kLimit - 1 frames ago: kept
  Draw(1, kLimit + 1);
  cache_->Trim(kLimit + 1);
  EXPECT_EQ(cache_->count(), 1u);
  EXPECT_EQ(cache_->bytes(), kRasterBytes);
  EXPECT_FALSE(Draw(1, kLimit + 2));
}

// A raster let go of is made again when drawn again, with the picture's own pixels.
TEST_F(SpriteCacheEvictionTest, ForgottenRasterIsMadeAgainWhenDrawn) {
  auto pixelDrawn = [&](int64_t frame) {
    const auto* raster = cache_->Get(*sprites_[1], {40, 40}, true, frame);  // red
    EXPECT_NE(raster, nullptr);
    if (!raster) return Uint32{0};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect where{0, 0, raster->size.x, raster->size.y};
    SDL_RenderCopy(renderer_, raster->texture, nullptr, &where);
    Uint32 pixel = 0;
    const SDL_Rect middle{20, 20, 1, 1};
    SDL_RenderReadPixels(renderer_, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
  };
  EXPECT_EQ(pixelDrawn(1), 0xFFFF0000u);
  const uint64_t firstSerial = cache_->Get(*sprites_[1], {40, 40}, true, 1)->serial;
  cache_->Trim(1 + SpriteCache::kForgetUndrawnFrames);
  EXPECT_EQ(cache_->count(), 0u);
  EXPECT_EQ(cache_->bytes(), 0u);
  const int64_t again = 2 + SpriteCache::kForgetUndrawnFrames;
  const int64_t before = cache_->rasterisations();
  EXPECT_EQ(pixelDrawn(again), 0xFFFF0000u);
  EXPECT_EQ(cache_->rasterisations(), before + 1);
  // A new raster: drawn frames that showed the old one are told apart from those showing it.
  EXPECT_NE(cache_->Get(*sprites_[1], {40, 40}, true, again)->serial, firstSerial);
  EXPECT_EQ(cache_->bytes(), kRasterBytes);
}

}  // namespace
