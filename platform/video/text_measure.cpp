#include "platform/video/text_measure.h"

#include <SDL.h>

#include "platform/log.h"
#include "platform/video/font_library.h"

namespace platform::video {

CaretStops MeasureLine(const std::string& font, int pixelSize, std::string_view utf8) {
  // Opened once and kept for the process, as the font library is.
  static FontCache* fonts = [] {
    if (!LoadFonts()) {
      log::Write(std::string("No text measuring: ") + SDL_GetError());
      return static_cast<FontCache*>(nullptr);
    }
    return new FontCache();
  }();
  if (!fonts) return CaretStops{};
  return MeasureCaretStops(*fonts, font, pixelSize, utf8);
}

}  // namespace platform::video
