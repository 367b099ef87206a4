#include "platform/video/svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::video {
namespace {

// Below this a picture is rasterised faster than threads are started.
constexpr int kSmallestBandedArea = 160 * 160;
constexpr int kSmallestBandRows = 48;
constexpr int kMostThreads = 8;

struct Attribute {
  size_t valueBegin = 0;  // within the root element's text
  size_t valueEnd = 0;
};

std::optional<Attribute> FindAttribute(std::string_view root, std::string_view name) {
  std::string key = " " + std::string(name) + "=\"";
  size_t at = root.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  size_t begin = at + key.size();
  size_t end = root.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return Attribute{begin, end};
}

// Whole text read as numbers separated by spaces or commas; the optional "px" unit allowed
// after a lone number.
std::optional<std::vector<double>> Numbers(std::string_view text, size_t count) {
  std::string copy(text);
  std::vector<double> numbers;
  const char* at = copy.c_str();
  while (*at) {
    while (*at == ' ' || *at == ',') ++at;
    if (!*at) break;
    char* rest = nullptr;
    double value = std::strtod(at, &rest);
    if (rest == at || !std::isfinite(value)) return std::nullopt;
    numbers.push_back(value);
    at = rest;
    if (count == 1 && std::string_view(at) == "px") break;
  }
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

SDL_Surface* Rasterise(std::string_view svg, int width, int height) {
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = stream ? IMG_LoadSizedSVG_RW(stream, width, height) : nullptr;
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

// The picture's text with its root element's height and viewBox changed so that it shows only
// rows [top, top + height) of its own units; nothing when the root element cannot be read (no
// width and height in plain numbers, or a viewBox that is not four numbers).
std::optional<std::string> SvgBand(std::string_view svg, float top, float height) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view root = svg.substr(start, end - start);
  auto widthAt = FindAttribute(root, "width");
  auto heightAt = FindAttribute(root, "height");
  if (!widthAt || !heightAt) return std::nullopt;
  auto width =
      Numbers(root.substr(widthAt->valueBegin, widthAt->valueEnd - widthAt->valueBegin), 1);
  auto ownHeight =
      Numbers(root.substr(heightAt->valueBegin, heightAt->valueEnd - heightAt->valueBegin), 1);
  if (!width || !ownHeight || !((*width)[0] > 0) || !((*ownHeight)[0] > 0)) return std::nullopt;
  std::vector<double> view = {0, 0, (*width)[0], (*ownHeight)[0]};
  auto viewAt = FindAttribute(root, "viewBox");
  if (viewAt) {
    auto numbers =
        Numbers(root.substr(viewAt->valueBegin, viewAt->valueEnd - viewAt->valueBegin), 4);
    if (!numbers || !((*numbers)[2] > 0) || !((*numbers)[3] > 0)) return std::nullopt;
    view = *numbers;
  }
  // Rows of the picture's own units map onto rows of the view box in proportion.
  const double viewPerUnit = view[3] / (*ownHeight)[0];
  const std::string bandView = Format(view[0]) + " " + Format(view[1] + top * viewPerUnit) + " " +
                               Format(view[2]) + " " + Format(height * viewPerUnit);

  // Replaced from the last attribute in the text to the first, so that earlier offsets hold.
  struct Replacement {
    size_t begin, end;
    std::string text;
  };
  std::vector<Replacement> replacements = {
      {heightAt->valueBegin, heightAt->valueEnd, Format(height)}};
  if (viewAt) replacements.push_back({viewAt->valueBegin, viewAt->valueEnd, bandView});
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.begin > b.begin; });
  std::string band(root);
  for (const Replacement& r : replacements) band.replace(r.begin, r.end - r.begin, r.text);
  if (!viewAt) band += " viewBox=\"" + bandView + "\"";
  return std::string(svg.substr(0, start)) + band + std::string(svg.substr(end));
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

// The picture as RasteriseWhole draws it, in `bands` bands each on its own thread; nullptr
// when any band fails or the root element cannot be narrowed.
SDL_Surface* RasteriseBands(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size,
                            bool widthBound, int bands, Uint32 pixelFormat) {
  // The scale and size SDL_image gives the whole picture. Each band is asked for at that
  // scale (by the width, or by its own rows), so that its rows are the whole picture's rows.
  const float scale =
      widthBound ? static_cast<float>(size.x) / ownSize.x : static_cast<float>(size.y) / ownSize.y;
  const int width = static_cast<int>(std::ceil(ownSize.x * scale));
  const int height = static_cast<int>(std::ceil(ownSize.y * scale));
  std::vector<std::string> texts;
  std::vector<int> tops;
  for (int band = 0; band <= bands; ++band) tops.push_back(height * band / bands);
  for (int band = 0; band < bands; ++band) {
    const float rows = static_cast<float>(tops[band + 1] - tops[band]);
    auto text = SvgBand(svg, static_cast<float>(tops[band]) / scale, rows / scale);
    if (!text) return nullptr;
    texts.push_back(std::move(*text));
  }
  SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixelFormat);
  if (!result) return nullptr;
  std::vector<char> done(static_cast<size_t>(bands), 0);
  auto rasteriseBand = [&](int band) {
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

}  // namespace

int DefaultRasterThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

SDL_Surface* RasteriseSvg(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size,
                          Uint32 pixelFormat, int threads) {
  // Cover the whole size at the picture's own aspect; drawing stretches it the rest of the way.
  const bool widthBound =
      static_cast<float>(size.x) / static_cast<float>(size.y) > ownSize.x / ownSize.y;
  const float scale =
      widthBound ? static_cast<float>(size.x) / ownSize.x : static_cast<float>(size.y) / ownSize.y;
  const int width = static_cast<int>(std::ceil(ownSize.x * scale));
  const int height = static_cast<int>(std::ceil(ownSize.y * scale));
  if (threads <= 0) threads = DefaultRasterThreads();
  const int bands = std::clamp(std::min(threads, height / kSmallestBandRows), 1, kMostThreads);
  if (bands > 1 && width * height >= kSmallestBandedArea) {
    if (SDL_Surface* banded = RasteriseBands(svg, ownSize, size, widthBound, bands, pixelFormat)) {
      return banded;
    }
  }
  return RasteriseWhole(svg, size, widthBound, pixelFormat);
}

}  // namespace platform::video
