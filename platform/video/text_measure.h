#pragma once
// Measures one line of a label's text as the display will draw it, for code that places
// things beside the text (a text field's caret and selection). Works with or without a
// display: it keeps fonts of its own.

#include <string>
#include <string_view>

#include "platform/video/text_layout.h"

namespace platform::video {

CaretStops MeasureLine(const std::string& font, int pixelSize, std::string_view utf8);

}  // namespace platform::video
