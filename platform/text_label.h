#pragma once
// A text in a rectangle: a TrueType font under assets/, a size in canvas units, an alignment
// and the graphic's colour. Any UTF-8 text is accepted: ill-formed bytes show as U+FFFD, both
// writing directions are laid out, glyphs the font lacks show as its missing-glyph box. A text
// too long for the rectangle ends in an ellipsis (or first shrinks, down to minFontSize). The
// display lays the text out and rasterises it once per change, never per frame.

#include <string>

#include "platform/component.h"
#include "platform/component_registry.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

// Where the text sits in its rectangle.
enum class TextAlignment : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// What happens to a text too large for its rectangle.
enum class TextOverflow : int32_t {
  Ellipsis = 0,  // cut at the end with "…"
  Shrink = 1,    // smaller, down to minFontSize; then cut with "…"
};

inline constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

class TextLabel : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& font() const { return font_; }
  void SetFont(std::string assetName) { font_ = std::move(assetName); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  float minFontSize() const { return minFontSize_; }
  void SetMinFontSize(float size) { minFontSize_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  TextOverflow overflow() const { return overflow_; }
  void SetOverflow(TextOverflow overflow) { overflow_ = overflow; }
  // Several lines: breaks at spaces to fit the width and at every "\n".
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  static void DeclareFields(Fields<TextLabel>& f) {
    DeclareGraphicFields(f);
    f.Add("text", &TextLabel::text_)
        .Add("font", &TextLabel::font_)
        .Add("fontSize", &TextLabel::fontSize_)
        .Add("minFontSize", &TextLabel::minFontSize_)
        .Add("alignment", &TextLabel::alignment_)
        .Add("overflow", &TextLabel::overflow_)
        .Add("wrap", &TextLabel::wrap_);
  }

 private:
  std::string text_;
  std::string font_ = kDefaultFont;
  float fontSize_ = 40.0f;
  float minFontSize_ = 12.0f;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  TextOverflow overflow_ = TextOverflow::Ellipsis;
  bool wrap_ = false;
};

}  // namespace platform::ui

namespace platform {
// Game code has always named it platform::TextLabel.
using ui::TextLabel;
}  // namespace platform
