#include "platform/video/text_measure.h"

#include <SDL_ttf.h>

#include "platform/log.h"

namespace platform::video {

CaretStops MeasureLine(const std::string& font, int pixelSize, std::string_view utf8) {
  // Opened once and kept for the process: the font library counts its users, so the display
  // opening and closing its own never pulls it from under these fonts.
  static FontCache* fonts = [] {
    if (TTF_Init() != 0) {
      log::Write(std::string("No text measuring: ") + TTF_GetError());
      return static_cast<FontCache*>(nullptr);
    }
    return new FontCache();
  }();
  if (!fonts) return CaretStops{};
  return MeasureCaretStops(*fonts, font, pixelSize, utf8);
}

}  // namespace platform::video
