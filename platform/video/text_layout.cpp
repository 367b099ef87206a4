#include "platform/video/text_layout.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/unicode.h"
#include "platform/video/font_library.h"

namespace platform::video {
namespace {

using Text = std::u16string;
using TextView = std::u16string_view;

constexpr char16_t kEllipsis = u'\u2026';
// A grapheme cluster longer than this (in UTF-16 units) is cut, and so are the non-spacing
// marks of one cluster beyond a few: a base letter with thousands of marks would stack them all
// (real writing needs two or three; emoji sequences need the length).
constexpr size_t kMaxClusterUnits = 16;
constexpr size_t kMaxClusterMarks = 4;
// No font draws a grapheme narrower than a tenth of its size (except zero-width ones, which
// this bound still keeps finite); more than fit that way are never looked at.
constexpr float kNarrowestGraphemeEm = 0.1f;
constexpr size_t kMaxGraphemes = 4096;
constexpr int kMaxRasterSide = 4096;

struct BreakIteratorCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

BreakIterator OpenBreaks(UBreakIteratorType type, TextView text) {
  UErrorCode error = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(type, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &error);
  if (U_FAILURE(error)) return nullptr;
  return BreakIterator(it);
}

// Grapheme boundaries of a text: 0, ..., size.
std::vector<size_t> GraphemeBoundaries(TextView text) {
  std::vector<size_t> bounds{0};
  BreakIterator it = OpenBreaks(UBRK_CHARACTER, text);
  if (!it) {
    for (size_t i = 1; i <= text.size(); ++i) bounds.push_back(i);
    return bounds;
  }
  for (int32_t b = ubrk_next(it.get()); b != UBRK_DONE; b = ubrk_next(it.get())) {
    bounds.push_back(static_cast<size_t>(b));
  }
  return bounds;
}

// The text as UTF-16 with ill-formed bytes as U+FFFD, control characters gone (tabs are
// spaces, line breaks kept only when wrapping), overlong clusters cut, and at most
// `maxGraphemes` graphemes; `bounded` tells whether anything past that was dropped.
Text Clean(std::string_view utf8, bool keepLineBreaks, size_t maxGraphemes, bool& bounded) {
  // A first pass reads code points and bounds the work: marks beyond a cluster's limit are
  // skipped and reading stops after the last base character that could be kept.
  Text clean;
  size_t bases = 0;
  size_t clusterUnits = 0;
  size_t clusterMarks = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) c = 0xFFFD;
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
      c = keepLineBreaks && c != '\r' ? '\n' : ' ';
    } else if (c == '\t') {
      c = ' ';
    } else if (u_charType(c) == U_CONTROL_CHAR) {
      continue;
    }
    size_t units = static_cast<size_t>(U16_LENGTH(c));
    bool extending = !clean.empty() && clean.back() != u'\n' &&
                     (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || c == 0x200D);
    if (extending) {
      int8_t type = u_charType(c);
      bool mark = type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
      if (clusterUnits + units > kMaxClusterUnits || (mark && clusterMarks == kMaxClusterMarks)) {
        continue;
      }
      clusterUnits += units;
      clusterMarks += mark ? 1 : 0;
    } else {
      if (bases == maxGraphemes) {
        bounded = true;
        break;
      }
      ++bases;
      clusterUnits = units;
      clusterMarks = 0;
    }
    UChar buffer[2];
    int32_t at = 0;
    U16_APPEND_UNSAFE(buffer, at, c);
    clean.append(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(at));
  }
  // The exact grapheme clusters, which may join more than the first pass saw.
  std::vector<size_t> bounds = GraphemeBoundaries(clean);
  Text out;
  out.reserve(clean.size());
  size_t graphemes = 0;
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    if (graphemes == maxGraphemes) {
      bounded = true;
      break;
    }
    size_t begin = bounds[i];
    size_t end = std::min(bounds[i + 1], begin + kMaxClusterUnits);
    if (end < bounds[i + 1] && U16_IS_LEAD(clean[end - 1])) --end;  // never split a pair
    out.append(clean, begin, end - begin);
    ++graphemes;
  }
  return out;
}

using unicode::ToUtf8;

// A stretch of one direction and one script, in visual order within its line.
struct Run {
  std::string utf8;
  bool rightToLeft = false;
  std::string script;  // ISO 15924, as the shaper wants it
  int width = 0;
};

struct Line {
  std::vector<Run> runs;
  int width = 0;
};

void Shape(TTF_Font* font, const Run& run) {
  Fonts().SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  Fonts().SetFontScriptName(font, run.script.c_str());
}

int Measure(TTF_Font* font, const Run& run) {
  if (run.utf8.empty()) return 0;
  Shape(font, run);
  int width = 0;
  int height = 0;
  if (Fonts().SizeUTF8(font, run.utf8.c_str(), &width, &height) != 0) return 0;
  return width;
}

// Splits a run of one direction where the script changes; characters of no particular script
// (spaces, digits, punctuation, emoji) and combining marks stay with their neighbours.
void AddRunsByScript(TTF_Font* font, TextView text, bool rightToLeft, Line& line) {
  std::vector<Run> pieces;
  size_t start = 0;
  UScriptCode current = USCRIPT_COMMON;
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    size_t at = i;
    U16_NEXT(text.data(), i, text.size(), c);
    UErrorCode error = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(c, &error);
    if (U_FAILURE(error) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
        script == USCRIPT_UNKNOWN) {
      continue;
    }
    if (current == USCRIPT_COMMON) {
      current = script;
    } else if (script != current) {
      pieces.push_back(Run{ToUtf8(text.substr(start, at - start)), rightToLeft,
                           uscript_getShortName(current), 0});
      start = at;
      current = script;
    }
  }
  pieces.push_back(Run{ToUtf8(text.substr(start)), rightToLeft, uscript_getShortName(current), 0});
  // Pieces are in reading order; a right-to-left run shows its last piece leftmost.
  if (rightToLeft) std::reverse(pieces.begin(), pieces.end());
  for (Run& piece : pieces) {
    piece.width = Measure(font, piece);
    line.width += piece.width;
    line.runs.push_back(std::move(piece));
  }
}

// The text as one paragraph in ICU's bidirectional analysis, its base direction taken from its
// first strong character (left to right when it has none). Closed by the caller; `error` says
// whether it can be used.
UBiDi* OpenBidiParagraph(TextView text, UErrorCode& error) {
  UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(text.size()), 0, &error);
  if (U_SUCCESS(error)) {
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()),
                  static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr, &error);
  }
  return bidi;
}

Line LayOutLine(TTF_Font* font, TextView text) {
  Line line;
  if (text.empty()) return line;
  UErrorCode error = U_ZERO_ERROR;
  UBiDi* bidi = OpenBidiParagraph(text, error);
  int32_t runs = U_SUCCESS(error) ? ubidi_countRuns(bidi, &error) : 0;
  if (U_FAILURE(error) || runs <= 0) {
    AddRunsByScript(font, text, false, line);
  } else {
    for (int32_t i = 0; i < runs; ++i) {
      int32_t start = 0;
      int32_t length = 0;
      UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &start, &length);
      AddRunsByScript(font, text.substr(static_cast<size_t>(start), static_cast<size_t>(length)),
                      direction == UBIDI_RTL, line);
    }
  }
  if (bidi) ubidi_close(bidi);
  return line;
}

// The longest start of `text` (whole graphemes) that, with an ellipsis, fits `width`.
Line LayOutWithEllipsis(TTF_Font* font, TextView text, int width) {
  std::vector<size_t> bounds = GraphemeBoundaries(text);
  size_t low = 0;  // graphemes known to fit
  size_t high = bounds.size() - 1;
  auto withEllipsis = [&](size_t graphemes) {
    Text cut(text.substr(0, bounds[graphemes]));
    while (!cut.empty() && cut.back() == u' ') cut.pop_back();
    cut.push_back(kEllipsis);
    return LayOutLine(font, cut);
  };
  Line best = withEllipsis(0);
  if (best.width > width) return Line{};  // not even the ellipsis fits
  while (low < high) {
    size_t mid = (low + high + 1) / 2;
    Line candidate = withEllipsis(mid);
    if (candidate.width <= width) {
      low = mid;
      best = std::move(candidate);
    } else {
      high = mid - 1;
    }
  }
  return best;
}

// Breaks a paragraph into lines that fit `width`, between words where it can and between
// graphemes inside a word that is wider than the box.
std::vector<Text> WrapParagraph(TTF_Font* font, TextView paragraph, int width) {
  std::vector<Text> lines;
  auto trimmed = [](TextView piece) {
    while (!piece.empty() && piece.back() == u' ') piece.remove_suffix(1);
    return Text(piece);
  };
  auto fits = [&](TextView piece) { return LayOutLine(font, trimmed(piece)).width <= width; };
  BreakIterator breaks = OpenBreaks(UBRK_LINE, paragraph);
  std::vector<size_t> opportunities;
  if (breaks) {
    for (int32_t b = ubrk_next(breaks.get()); b != UBRK_DONE; b = ubrk_next(breaks.get())) {
      opportunities.push_back(static_cast<size_t>(b));
    }
  } else {
    opportunities.push_back(paragraph.size());
  }
  size_t start = 0;
  size_t lastFit = 0;
  for (size_t i = 0; i < opportunities.size();) {
    size_t end = opportunities[i];
    if (fits(paragraph.substr(start, end - start))) {
      lastFit = end;
      ++i;
      continue;
    }
    if (lastFit > start) {
      lines.push_back(trimmed(paragraph.substr(start, lastFit - start)));
      start = lastFit;
      continue;
    }
    // One word wider than the box: as many graphemes as fit, at least one.
    TextView word = paragraph.substr(start, end - start);
    std::vector<size_t> bounds = GraphemeBoundaries(word);
    size_t take = 1;
    while (take + 1 < bounds.size() && fits(word.substr(0, bounds[take + 1]))) ++take;
    lines.push_back(Text(word.substr(0, bounds[take])));
    start += bounds[take];
    lastFit = start;
  }
  if (start < paragraph.size() || lines.empty()) {
    lines.push_back(trimmed(paragraph.substr(start)));
  }
  return lines;
}

struct Layout {
  std::vector<Line> lines;
  int lineSkip = 0;
  int height = 0;
  bool truncated = false;
  int width() const {
    int widest = 0;
    for (auto& line : lines) widest = std::max(widest, line.width);
    return widest;
  }
};

Layout LayOut(TTF_Font* font, TextView text, const TextRequest& request, bool bounded) {
  Layout layout;
  layout.lineSkip = std::max(Fonts().FontLineSkip(font), 1);
  if (!request.wrap) {
    Line line = LayOutLine(font, text);
    if (bounded || line.width > request.boxWidth) {
      line = LayOutWithEllipsis(font, text, request.boxWidth);
      layout.truncated = true;
    }
    layout.lines.push_back(std::move(line));
  } else {
    std::vector<Text> lines;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(u'\n', start);
      if (end == Text::npos) end = text.size();
      for (Text& line : WrapParagraph(font, text.substr(start, end - start), request.boxWidth)) {
        lines.push_back(std::move(line));
      }
      start = end + 1;
    }
    size_t fitting = static_cast<size_t>(std::max(request.boxHeight / layout.lineSkip, 1));
    bool cut = bounded || lines.size() > fitting;
    if (lines.size() > fitting) lines.resize(fitting);
    for (size_t i = 0; i < lines.size(); ++i) {
      bool last = i + 1 == lines.size();
      Line line = LayOutLine(font, lines[i]);
      if ((last && cut) || line.width > request.boxWidth) {
        line = LayOutWithEllipsis(font, lines[i], request.boxWidth);
      }
      layout.lines.push_back(std::move(line));
    }
    layout.truncated = cut;
  }
  layout.height = static_cast<int>(layout.lines.size()) * layout.lineSkip;
  return layout;
}

bool Fits(const Layout& layout, const TextRequest& request) {
  return !layout.truncated && layout.width() <= request.boxWidth &&
         layout.height <= request.boxHeight;
}

// Draws a shaped run into the text's raster; glyphs of neighbouring runs may overlap a pixel,
// so coverage is merged by its maximum.
void DrawRun(TTF_Font* font, const Run& run, SDL_Surface* target, int x, int y) {
  if (run.utf8.empty()) return;
  Shape(font, run);
  SDL_Surface* glyphs =
      Fonts().RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return;
  SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? glyphs
                          : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    // Marks stacked above the font's ascent make the glyphs taller than a line; the extra rows
    // are at the top, so the baseline stays on the line's and what rises above it is cut.
    y -= std::max(argb->h - Fonts().FontHeight(font), 0);
    for (int row = 0; row < argb->h; ++row) {
      int ty = y + row;
      if (ty < 0 || ty >= target->h) continue;
      auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                  row * argb->pitch);
      auto* dst =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
      for (int col = 0; col < argb->w; ++col) {
        int tx = x + col;
        if (tx < 0 || tx >= target->w) continue;
        Uint32 alpha = std::max(src[col] >> 24, dst[tx] >> 24);
        dst[tx] = (alpha << 24) | 0x00FFFFFFu;
      }
    }
    if (argb != glyphs) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(glyphs);
}

SDL_Surface* Draw(TTF_Font* font, const Layout& layout, int horizontalAlign) {
  int width = layout.width();
  int height = std::max(layout.height, Fonts().FontHeight(font));
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0x00FFFFFFu);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    int x = horizontalAlign == 0   ? 0
            : horizontalAlign == 1 ? (width - line.width) / 2
                                   : width - line.width;
    int y = static_cast<int>(i) * layout.lineSkip;
    for (const Run& run : line.runs) {
      DrawRun(font, run, surface, x, y);
      x += run.width;
    }
  }
  return surface;
}

}  // namespace

TextRaster RenderText(FontCache& fonts, const TextRequest& asked) {
  TextRaster raster;
  // Never a raster larger than a texture may be.
  TextRequest request = asked;
  request.boxWidth = std::clamp(request.boxWidth, 0, kMaxRasterSide);
  request.boxHeight = std::clamp(request.boxHeight, 0, kMaxRasterSide);
  int largest = std::max(request.pixelSize, 1);
  int smallest = request.overflow == ui::TextOverflow::Shrink
                     ? std::clamp(request.minPixelSize, 1, largest)
                     : largest;
  size_t maxGraphemes = kMaxGraphemes;
  if (!request.wrap) {
    float narrowest = std::max(kNarrowestGraphemeEm * static_cast<float>(smallest), 0.5f);
    maxGraphemes = std::min(
        maxGraphemes,
        static_cast<size_t>(static_cast<float>(std::max(request.boxWidth, 0)) / narrowest) + 8);
  }
  bool bounded = false;
  Text text = Clean(request.text, request.wrap, maxGraphemes, bounded);
  if (text.empty()) return raster;

  // The largest size that fits, found by halving; the smallest size when none does.
  int size = largest;
  Layout layout;
  TTF_Font* font = fonts.Get(request.font, size);
  if (!font) return raster;
  layout = LayOut(font, text, request, bounded);
  if (!Fits(layout, request) && smallest < largest) {
    int low = smallest;
    int high = largest - 1;
    int best = smallest;
    while (low <= high) {
      int mid = (low + high) / 2;
      TTF_Font* trial = fonts.Get(request.font, mid);
      if (trial && Fits(LayOut(trial, text, request, bounded), request)) {
        best = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    size = best;
    font = fonts.Get(request.font, size);
    if (!font) return raster;
    layout = LayOut(font, text, request, bounded);
  }
  raster.pixelSize = size;
  raster.truncated = layout.truncated;
  raster.surface = Draw(font, layout, request.horizontalAlign);
  return raster;
}

namespace {

// The width of text[begin, end) shaped in one direction and the script of its first letter.
int MeasurePiece(TTF_Font* font, TextView text, bool rightToLeft) {
  if (text.empty()) return 0;
  UScriptCode script = USCRIPT_COMMON;
  for (size_t i = 0; i < text.size() && script == USCRIPT_COMMON;) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    UErrorCode error = U_ZERO_ERROR;
    UScriptCode found = uscript_getScript(c, &error);
    if (U_SUCCESS(error) && found != USCRIPT_INHERITED && found != USCRIPT_UNKNOWN) script = found;
  }
  return Measure(font, Run{ToUtf8(text), rightToLeft, uscript_getShortName(script), 0});
}

// A run longer than this is measured grapheme by grapheme (kerning across graphemes is lost)
// rather than by its prefixes, whose cost grows with the square of the length.
constexpr size_t kMaxPrefixMeasured = 64;

}  // namespace

CaretStops MeasureCaretStops(FontCache& fonts, const std::string& fontName, int pixelSize,
                             std::string_view utf8) {
  CaretStops stops;
  TTF_Font* font = fonts.Get(fontName, std::max(pixelSize, 1));
  if (!font) return stops;
  stops.height = Fonts().FontHeight(font);
  // The graphemes of the UTF-16 form are those of the UTF-8: their indices agree.
  Text text;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) c = 0xFFFD;
    UChar buffer[2];
    int32_t units = 0;
    U16_APPEND_UNSAFE(buffer, units, c);
    for (int32_t u = 0; u < units; ++u) text.push_back(static_cast<char16_t>(buffer[u]));
  }
  std::vector<size_t> bounds = GraphemeBoundaries(text);
  stops.x.assign(bounds.size(), 0);
  stops.graphemes.assign(bounds.size() - 1, CaretStops::Extent{});
  if (text.empty()) return stops;
  stops.width = LayOutLine(font, text).width;

  // The visual runs, with their place on the line.
  struct VisualRun {
    size_t start, length;
    bool rightToLeft;
    int x = 0, width = 0;
  };
  std::vector<VisualRun> runs;
  UErrorCode error = U_ZERO_ERROR;
  UBiDi* bidi = OpenBidiParagraph(text, error);
  int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi, &error) : 0;
  if (U_FAILURE(error) || count <= 0) {
    runs.push_back({0, text.size(), false});
  } else {
    for (int32_t i = 0; i < count; ++i) {
      int32_t start = 0;
      int32_t runLength = 0;
      bool rtl = ubidi_getVisualRun(bidi, i, &start, &runLength) == UBIDI_RTL;
      runs.push_back({static_cast<size_t>(start), static_cast<size_t>(runLength), rtl});
    }
  }
  if (bidi) ubidi_close(bidi);
  int x = 0;
  for (VisualRun& run : runs) {
    run.x = x;
    run.width = MeasurePiece(font, TextView(text).substr(run.start, run.length), run.rightToLeft);
    x += run.width;
  }
  // Each line is drawn as its runs laid side by side; the stops are scaled to the width drawn.
  float scale = x > 0 ? static_cast<float>(stops.width) / static_cast<float>(x) : 1.0f;

  for (VisualRun& run : runs) {
    TextView piece = TextView(text).substr(run.start, run.length);
    // Prefix widths at each grapheme boundary inside the run.
    size_t first = static_cast<size_t>(std::lower_bound(bounds.begin(), bounds.end(), run.start) -
                                       bounds.begin());
    size_t inside = 0;
    for (size_t b = first; b < bounds.size() && bounds[b] <= run.start + run.length; ++b) ++inside;
    bool byPrefix = inside <= kMaxPrefixMeasured;
    int sum = 0;
    int previousAt = 0;
    auto scaled = [&](int value) {
      return static_cast<int>(std::lround(static_cast<float>(value) * scale));
    };
    for (size_t b = first; b < bounds.size() && bounds[b] <= run.start + run.length; ++b) {
      size_t offset = bounds[b] - run.start;
      int prefix = 0;
      if (byPrefix) {
        prefix = MeasurePiece(font, piece.substr(0, offset), run.rightToLeft);
      } else {
        if (b > first) {
          size_t from = bounds[b - 1] - run.start;
          sum += MeasurePiece(font, piece.substr(from, offset - from), run.rightToLeft);
        }
        prefix = sum;
      }
      prefix = std::min(prefix, run.width);
      int at = run.rightToLeft ? run.x + run.width - prefix : run.x + prefix;
      // A boundary is the trailing edge of the grapheme before it: the run holding that
      // grapheme decides, and the run of the first grapheme for the boundary at 0.
      bool owns = bounds[b] == 0 ? run.start == 0 : bounds[b] > run.start;
      if (owns) stops.x[b] = scaled(at);
      // The grapheme that ends here lies between this edge and the previous one.
      if (b > first) {
        stops.graphemes[b - 1] = {scaled(std::min(at, previousAt)),
                                  scaled(std::max(at, previousAt))};
      }
      previousAt = at;
    }
  }
  return stops;
}

}  // namespace platform::video
