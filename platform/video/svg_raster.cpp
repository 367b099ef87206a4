#include "platform/video/svg_raster.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ui/svg_text.h"
#include "platform/video/image_library.h"

namespace platform::video {
namespace {

// Below this a picture is rasterised faster than threads are started.
constexpr int kSmallestBandedArea = 160 * 160;
constexpr int kSmallestBandRows = 48;
constexpr int kMostThreads = 8;

SDL_Surface* Rasterise(std::string_view svg, int width, int height) {
  const ImageLibrary* images = LoadImages();
  SDL_RWops* stream =
      images ? SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())) : nullptr;
  SDL_Surface* surface = stream ? images->LoadSizedSVG_RW(stream, width, height) : nullptr;
  if (stream) SDL_RWclose(stream);
  return surface;
}

// Converts (or copies) the first `rows` rows of `from` into `to` from row `toRow` on; false
// when `from` has fewer rows or columns than that takes.
bool CopyRows(SDL_Surface* from, int rows, SDL_Surface* to, int toRow) {
  if (from->h < rows || from->w < to->w || toRow + rows > to->h) return false;
  auto* target = static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(toRow) * to->pitch;
  return SDL_ConvertPixels(to->w, rows, from->format->format, from->pixels, from->pitch,
                           to->format->format, target, to->pitch) == 0;
}

// The picture in one go, as SDL_image draws it, in `pixelFormat`.
SDL_Surface* RasteriseWhole(const std::string& svg, glm::ivec2 size, bool widthBound,
                            Uint32 pixelFormat) {
  SDL_Surface* surface = Rasterise(svg, widthBound ? size.x : 0, widthBound ? 0 : size.y);
  if (!surface || surface->format->format == pixelFormat) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, pixelFormat, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// How SDL_image sizes a picture asked to cover `size`: bound by the width or by the height,
// at one scale, with its sides rounded up.
struct Cover {
  bool widthBound;
  float scale;
  int width;
  int height;
};

Cover CoverOf(glm::vec2 ownSize, glm::ivec2 size) {
  // Cover the whole size at the picture's own aspect; drawing stretches it the rest of the way.
  const bool widthBound =
      static_cast<float>(size.x) / static_cast<float>(size.y) > ownSize.x / ownSize.y;
  const float scale =
      widthBound ? static_cast<float>(size.x) / ownSize.x : static_cast<float>(size.y) / ownSize.y;
  return {widthBound, scale, static_cast<int>(std::ceil(ownSize.x * scale)),
          static_cast<int>(std::ceil(ownSize.y * scale))};
}

// The picture as RasteriseWhole draws it, in `bands` bands each on its own thread; nullptr
// when any band fails or the root element cannot be narrowed.
SDL_Surface* RasteriseBands(const std::string& svg, glm::ivec2 size, const Cover& cover, int bands,
                            Uint32 pixelFormat) {
  // Each band is asked for at the whole picture's scale (by the width, or by its own rows), so
  // that its rows are the whole picture's rows.
  const auto [widthBound, scale, width, height] = cover;
  std::vector<std::string> texts;
  std::vector<int> tops;
  for (int band = 0; band <= bands; ++band) tops.push_back(height * band / bands);
  for (int band = 0; band < bands; ++band) {
    const float rows = static_cast<float>(tops[band + 1] - tops[band]);
    auto text = ui::SvgBand(svg, static_cast<float>(tops[band]) / scale, rows / scale);
    if (!text) return nullptr;
    texts.push_back(std::move(*text));
  }
  SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixelFormat);
  if (!result) return nullptr;
  std::vector<char> done(static_cast<size_t>(bands), 0);
  // Clang before 16 cannot capture a structured binding, so the lambda gets a copy of its own.
  auto rasteriseBand = [&, widthBound = widthBound](int band) {
    const int rows = tops[band + 1] - tops[band];
    SDL_Surface* pixels =
        Rasterise(texts[static_cast<size_t>(band)], widthBound ? size.x : 0, widthBound ? 0 : rows);
    if (!pixels) return;
    // Rounding may give a band a row or column more than it needs; those are left out.
    done[static_cast<size_t>(band)] = CopyRows(pixels, rows, result, tops[band]);
    SDL_FreeSurface(pixels);
  };
  std::vector<std::thread> helpers;
  int started = 1;
  for (; started < bands; ++started) {
    try {
      helpers.emplace_back(rasteriseBand, started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest are done here
    }
  }
  rasteriseBand(0);
  for (int band = started; band < bands; ++band) rasteriseBand(band);
  for (std::thread& helper : helpers) helper.join();
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    SDL_FreeSurface(result);
    return nullptr;
  }
  return result;
}

// The picture covering `size` exactly as SDL_image draws it, in bands when that pays.
SDL_Surface* RasteriseCovering(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size,
                               Uint32 pixelFormat, int threads) {
  const Cover cover = CoverOf(ownSize, size);
  const int bands =
      std::clamp(std::min(threads, cover.height / kSmallestBandRows), 1, kMostThreads);
  if (bands > 1 && cover.width * cover.height >= kSmallestBandedArea) {
    if (SDL_Surface* banded = RasteriseBands(svg, size, cover, bands, pixelFormat)) return banded;
  }
  return RasteriseWhole(svg, size, cover.widthBound, pixelFormat);
}

// A soft picture drawn at `scale` of `size` and stretched (smoothly) to what the whole size
// covers: the texture and every frame's drawing stay those of a raster made at full size.
SDL_Surface* RasteriseSoft(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size, float scale,
                           Uint32 pixelFormat, int threads) {
  const glm::ivec2 smallSize =
      glm::max(glm::ivec2(glm::ceil(glm::vec2(size) * scale)), glm::ivec2(1));
  SDL_Surface* small = RasteriseCovering(svg, ownSize, smallSize, pixelFormat, threads);
  if (!small) return nullptr;
  const Cover cover = CoverOf(ownSize, size);
  SDL_Surface* whole =
      SDL_CreateRGBSurfaceWithFormat(0, cover.width, cover.height, 32, pixelFormat);
  if (whole && SDL_SoftStretchLinear(small, nullptr, whole, nullptr) == 0) {
    SDL_FreeSurface(small);
    return whole;
  }
  SDL_FreeSurface(whole);
  SDL_FreeSurface(small);
  return RasteriseCovering(svg, ownSize, size, pixelFormat, threads);
}

}  // namespace

int DefaultRasterThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

SDL_Surface* RasteriseSvg(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size,
                          Uint32 pixelFormat, int threads) {
  if (threads <= 0) threads = DefaultRasterThreads();
  if (const float scale = ui::SvgRasterScale(svg); scale < 1.0f) {
    return RasteriseSoft(svg, ownSize, size, scale, pixelFormat, threads);
  }
  return RasteriseCovering(svg, ownSize, size, pixelFormat, threads);
}

}  // namespace platform::video
