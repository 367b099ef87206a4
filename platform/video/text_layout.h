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
#include <vector>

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

// Where a caret stands in one line of text as RenderText lays it out (both writing directions):
// x[i] for the boundary before grapheme i of `utf8` (unicode::GraphemeBoundaries), the last
// after the last grapheme, in pixels from the line's left edge. In right-to-left text the
// first stop is at the right. `utf8` is well-formed and holds no control characters.
struct CaretStops {
  std::vector<int> x{0};
  // Where each grapheme itself is drawn, left and right edge: in mixed-direction text its
  // caret stops need not be its edges (for selections).
  struct Extent {
    int left = 0;
    int right = 0;
  };
  std::vector<Extent> graphemes;
  int width = 0;   // of the whole line
  int height = 0;  // of the font's line
};
CaretStops MeasureCaretStops(FontCache& fonts, const std::string& font, int pixelSize,
                             std::string_view utf8);

}  // namespace platform::video
