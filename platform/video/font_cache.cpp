#include "platform/video/font_cache.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/video/font_bytes.h"

namespace platform::video {

FontCache::~FontCache() {
  for (auto& [asset, open] : fonts_) TTF_CloseFont(open.font);
}

TTF_Font* FontCache::OpenAt(const std::string& asset, int pixelSize,
                            std::shared_ptr<const std::string>& bytes) {
  if (unusable_.count(asset)) return nullptr;
  bytes = FontBytes(asset);
  if (!bytes) {
    log::Write("Font not found: " + asset);
    unusable_[asset] = true;
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
  if (!font) {
    log::Write("Font " + asset + " cannot be used: " + SDL_GetError());
    unusable_[asset] = true;
    bytes.reset();
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

TTF_Font* FontCache::Get(const std::string& asset, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 2048);
  if (auto it = fonts_.find(asset); it != fonts_.end()) {
    Open& open = it->second;
    if (open.pixelSize != pixelSize) {
      if (TTF_SetFontSize(open.font, pixelSize) != 0) {
        log::Write("Font " + asset + " cannot be set to " + std::to_string(pixelSize) +
                   " pixels: " + TTF_GetError());
        return nullptr;
      }
      open.pixelSize = pixelSize;
    }
    return open.font;
  }
  std::shared_ptr<const std::string> bytes;
  TTF_Font* font = OpenAt(asset, pixelSize, bytes);
  if (!font) {
    return asset == ui::kDefaultFont ? nullptr : Get(ui::kDefaultFont, pixelSize);
  }
  fonts_[asset] = Open{font, pixelSize, std::move(bytes)};
  return font;
}

}  // namespace platform::video
