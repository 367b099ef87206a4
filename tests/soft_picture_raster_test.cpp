// A picture that asks for a coarser raster is made smaller and stretched: the raster has the
// size it would have had, and every pixel is close to the exact raster's, whole or in bands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/video/svg_raster.h"

namespace {

constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;

std::string Glow(const char* rootExtra) {
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' ") +
         rootExtra +
         "><defs><radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='50'>"
         "<stop offset='0' stop-color='#fff1c4' stop-opacity='0.75'/>"
         "<stop offset='1' stop-color='#f29a3a' stop-opacity='0'/></radialGradient></defs>"
         "<circle cx='50' cy='50' r='50' fill='url(#g)'/></svg>";
}

// The largest difference of any channel of any pixel as it shows (colour times alpha: the
// colour of a transparent pixel is never seen), or 256 when the sizes differ.
int LargestDifference(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return 256;
  auto shown = [](Uint32 pixel, int shift) {
    return static_cast<int>((pixel >> shift & 0xff) * (pixel >> 24) / 255);
  };
  int largest = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rowB =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      largest = std::max(
          largest, std::abs(static_cast<int>(rowA[x] >> 24) - static_cast<int>(rowB[x] >> 24)));
      for (int shift : {0, 8, 16}) {
        largest = std::max(largest, std::abs(shown(rowA[x], shift) - shown(rowB[x], shift)));
      }
    }
  }
  return largest;
}

TEST(SoftPictureRaster, IsStretchedToTheExactRastersSizeAndCloseToIt) {
  const std::string soft = Glow("data-raster-scale='0.5'");
  const std::string exact = Glow("");
  SDL_Surface* expected = platform::video::RasteriseSvg(exact, {100, 100}, {400, 400}, kArgb, 1);
  ASSERT_NE(expected, nullptr);
  // One thread draws it whole, four in bands; a smooth picture stretched differs from the exact
  // raster by a few levels at most either way.
  SDL_Surface* whole = platform::video::RasteriseSvg(soft, {100, 100}, {400, 400}, kArgb, 1);
  SDL_Surface* banded = platform::video::RasteriseSvg(soft, {100, 100}, {400, 400}, kArgb, 4);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(banded, nullptr);
  EXPECT_EQ(whole->w, 400);
  EXPECT_EQ(whole->h, 400);
  EXPECT_LE(LargestDifference(whole, expected), 4);
  EXPECT_LE(LargestDifference(banded, expected), 4);
  SDL_FreeSurface(whole);
  SDL_FreeSurface(banded);
  SDL_FreeSurface(expected);
  // The smallest raster is still a pixel.
  SDL_Surface* tiny = platform::video::RasteriseSvg(soft, {100, 100}, {1, 1}, kArgb, 1);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->w, 1);
  EXPECT_EQ(tiny->h, 1);
  SDL_FreeSurface(tiny);
}

}  // namespace
