#include "platform/video/font_cache.h"

#include <algorithm>
#include <mutex>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/video/font_library.h"

namespace platform::video {
namespace {
// The font library's faces are opened and closed one at a time: caches on several threads
// (the display's, the text measurer's, one filled ahead) share it, and opening or closing a
// face is not safe alongside another. Drawing with faces already open is.
std::mutex& FacesMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

FontCache::~FontCache() {
  std::lock_guard lock(FacesMutex());
  for (auto& [asset, open] : fonts_) Fonts().CloseFont(open.font);
}

void FontCache::Adopt(FontCache& other) {
  for (auto it = other.fonts_.begin(); it != other.fonts_.end();) {
    if (fonts_.contains(it->first)) {
      ++it;
      continue;
    }
    fonts_.insert(*it);
    it = other.fonts_.erase(it);
  }
}

TTF_Font* FontCache::OpenAt(const std::string& asset, int pixelSize) {
  if (unusable_.count(asset)) return nullptr;
  const FontLibrary* library = LoadFonts();
  if (!library) {
    log::Write("Font " + asset + " cannot be used: " + SDL_GetError());
    unusable_[asset] = true;
    return nullptr;
  }
  // Read through a stream as glyphs are wanted: a face needs a few of the file's tables, not
  // the whole file in memory.
  SDL_RWops* stream = assets::OpenStream(asset);
  if (!stream || SDL_RWsize(stream) <= 0) {
    if (stream) SDL_RWclose(stream);
    log::Write("Font not found: " + asset);
    unusable_[asset] = true;
    return nullptr;
  }
  // The font closes the stream, also when it cannot be opened.
  TTF_Font* font = nullptr;
  {
    std::lock_guard lock(FacesMutex());
    font = library->OpenFontRW(stream, 1, pixelSize);
  }
  if (!font) {
    log::Write("Font " + asset + " cannot be used: " + SDL_GetError());
    unusable_[asset] = true;
    return nullptr;
  }
  library->SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

TTF_Font* FontCache::Get(const std::string& asset, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 2048);
  if (auto it = fonts_.find(asset); it != fonts_.end()) {
    Open& open = it->second;
    if (open.pixelSize != pixelSize) {
      if (Fonts().SetFontSize(open.font, pixelSize) != 0) {
        log::Write("Font " + asset + " cannot be set to " + std::to_string(pixelSize) +
                   " pixels: " + SDL_GetError());
        return nullptr;
      }
      open.pixelSize = pixelSize;
    }
    return open.font;
  }
  TTF_Font* font = OpenAt(asset, pixelSize);
  if (!font) {
    return asset == ui::kDefaultFont ? nullptr : Get(ui::kDefaultFont, pixelSize);
  }
  fonts_[asset] = Open{font, pixelSize};
  return font;
}

}  // namespace platform::video
