#pragma once
// TrueType fonts under assets/, opened once per pixel size. Inside the display only.

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace platform::video {

class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at this size in pixels; the default font when the asset cannot be read or used;
  // nullptr (logged once per asset) when neither can.
  TTF_Font* Get(const std::string& asset, int pixelSize);

 private:
  struct Key {
    std::string asset;
    int pixelSize;
    auto operator<=>(const Key&) const = default;
  };
  TTF_Font* Open(const std::string& asset, int pixelSize);

  // The bytes stay while any font made from them is open: the font reads them lazily.
  std::map<std::string, std::shared_ptr<const std::string>> bytes_;
  std::map<std::string, bool> unusable_;
  std::map<Key, TTF_Font*> fonts_;
  std::list<Key> recent_;  // most recently used first
};

}  // namespace platform::video
