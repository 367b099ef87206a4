// A picture that asks for a coarser raster is made smaller than its place on screen, and is the
// very raster the picture would get at that smaller size, whether made whole or in bands.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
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

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

TEST(SoftPictureRaster, IsTheRasterOfTheSmallerSizeWholeOrInBands) {
  const std::string soft = Glow("data-raster-scale='0.5'");
  const std::string sharp = Glow("");
  // One thread draws it whole; four draw it in bands (400 / 2 rows is enough for four).
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    SDL_Surface* made = platform::video::RasteriseSvg(soft, {100, 100}, {400, 400}, kArgb, threads);
    SDL_Surface* expected =
        platform::video::RasteriseSvg(sharp, {100, 100}, {200, 200}, kArgb, threads);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(made->w, 200);
    EXPECT_EQ(made->h, 200);
    EXPECT_TRUE(SamePixels(made, expected));
    SDL_FreeSurface(made);
    SDL_FreeSurface(expected);
  }
  // An odd size is rounded up, never to nothing.
  SDL_Surface* odd = platform::video::RasteriseSvg(soft, {100, 100}, {1, 1}, kArgb, 1);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->w, 1);
  EXPECT_EQ(odd->h, 1);
  SDL_FreeSurface(odd);
}

}  // namespace
