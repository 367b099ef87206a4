#include "platform/video/font_cache.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/video/font_bytes.h"

namespace platform::video {
namespace {
// Sizes come and go while a label shrinks its text to fit, or while it is scaled.
constexpr size_t kMaxOpenFonts = 24;
}  // namespace

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontCache::Open(const std::string& asset, int pixelSize) {
  if (unusable_.count(asset)) return nullptr;
  auto& bytes = bytes_[asset];
  if (!bytes) bytes = FontBytes(asset);
  if (!bytes) {
    log::Write("Font not found: " + asset);
    unusable_[asset] = true;
    bytes_.erase(asset);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
  if (!font) {
    log::Write("Font " + asset + " cannot be used: " + SDL_GetError());
    unusable_[asset] = true;
    bytes_.erase(asset);
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

TTF_Font* FontCache::Get(const std::string& asset, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 2048);
  Key key{asset, pixelSize};
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    recent_.remove(key);
    recent_.push_front(key);
    return it->second;
  }
  TTF_Font* font = Open(asset, pixelSize);
  if (!font) {
    return asset == ui::kDefaultFont ? nullptr : Get(ui::kDefaultFont, pixelSize);
  }
  while (fonts_.size() >= kMaxOpenFonts && !recent_.empty()) {
    Key oldest = recent_.back();
    recent_.pop_back();
    TTF_CloseFont(fonts_[oldest]);
    fonts_.erase(oldest);
  }
  fonts_[key] = font;
  recent_.push_front(key);
  return font;
}

}  // namespace platform::video
