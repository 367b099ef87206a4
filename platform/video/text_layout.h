#pragma once
// Lays a text out in a box and rasterises it: the text is cleaned and bounded first (ill-formed
// UTF-8, control characters, overlong grapheme clusters, more graphemes than could ever fit),
// split into lines (wrapping when asked), each line into runs of one writing direction and
// script in visual order (Unicode bidirectional algorithm), shaped by the font, shrunk and cut
// with an ellipsis to fit, and drawn white on transparent; the graphic's colour tints it.
// Inside the display only.

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/text_label.h"
#include "platform/video/font_cache.h"

namespace platform::video {

struct TextRequest {
  std::string_view text;
  std::string font;
  int pixelSize = 40;
  int minPixelSize = 12;  // for TextOverflow::Shrink
  int boxWidth = 0;       // pixels
  int boxHeight = 0;
  ui::TextOverflow overflow = ui::TextOverflow::Ellipsis;
  bool wrap = false;
  int horizontalAlign = 1;  // 0 left, 1 centre, 2 right: where shorter lines sit
};

struct TextRaster {
  SDL_Surface* surface = nullptr;  // ARGB, owned by the caller; nullptr for an empty text
  int pixelSize = 0;               // the size used, after any shrinking
  bool truncated = false;          // cut with an ellipsis or bounded
};

TextRaster RenderText(FontCache& fonts, const TextRequest& request);

}  // namespace platform::video
