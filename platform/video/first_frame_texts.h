#pragma once
// The texts a start's first frame drew (a splash's title and tagline), kept in a list beside
// the kept rasters: the next start of that window size lays them out and rasterises them on
// another thread while its window opens, and its first frame takes each under the very request
// it makes. Inside the display only.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/video/font_cache.h"
#include "platform/video/sprite_cache.h"
#include "platform/video/text_layout.h"

namespace platform::video {

// A TextRequest that owns its text, to be kept and compared.
struct KeptTextRequest {
  std::string text;
  std::string font;
  int pixelSize = 0;
  int minPixelSize = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  ui::TextOverflow overflow = ui::TextOverflow::Ellipsis;
  bool wrap = false;
  int horizontalAlign = 1;

  static KeptTextRequest Of(const TextRequest& request);
  // Points into this request's own text.
  TextRequest Request() const;
  bool operator==(const KeptTextRequest&) const = default;
};

struct FirstFrameTexts {
  int windowWidth = 0;  // in points, as the raster list's
  int windowHeight = 0;
  std::vector<KeptTextRequest> requests;
  bool operator==(const FirstFrameTexts&) const = default;
};

// The list the last start left in `folder`; empty when there is none or it cannot be read.
FirstFrameTexts ReadFirstFrameTexts(const std::filesystem::path& folder);
// Written whole or not at all; failures only cost the next start its head start.
void WriteFirstFrameTexts(const std::filesystem::path& folder, const FirstFrameTexts& list);

// A text rasterised ahead, with the fonts it was laid out with (to be taken over by the display,
// which would otherwise open them again).
struct TextRasterAhead {
  KeptTextRequest request;
  std::unique_ptr<SDL_Surface, SurfaceFree> surface;
  int pixelSize = 0;
  bool truncated = false;
  // Hands the raster over as RenderText gives it (the caller owning the surface).
  TextRaster Take();
};
struct TextsAhead {
  std::vector<TextRasterAhead> texts;
  std::unique_ptr<FontCache> fonts;
};

// Rasterises each request as the display's text cache would. The font library must be started.
TextsAhead RenderTextsAhead(const std::vector<KeptTextRequest>& requests);

// For a start with no list of its size: opens each font and lays a sample out with it, so that
// the first frame finds the faces, their shaping tables and the line breaker ready.
TextsAhead WarmFontsAhead(const std::vector<std::string>& fonts);

// The fonts a scene's labels name, the default font for a label that names none; each once.
std::vector<std::string> FontsNamedIn(const nlohmann::json& scene);

}  // namespace platform::video
