#pragma once
// TrueType fonts under assets/. Each font file is opened once and set to the pixel size asked
// for, rather than opened again per size: every open face holds its own tables, shaping data
// and hinting state (some 150 KB), and a match shows seven sizes of one font. Inside the
// display only.

#include <SDL_ttf.h>

#include <map>
#include <string>

namespace platform::video {

class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at this size in pixels; the default font when the asset cannot be read or used;
  // nullptr (logged once per asset) when neither can. The font is at that size until the next
  // call, which may set it to another: use it before asking again.
  TTF_Font* Get(const std::string& asset, int pixelSize);
  // Takes over the fonts `other` opened that this one has not (a cache filled on another
  // thread); the rest close with `other`.
  void Adopt(FontCache& other);

 private:
  struct Open {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  TTF_Font* OpenAt(const std::string& asset, int pixelSize);

  std::map<std::string, bool> unusable_;
  std::map<std::string, Open> fonts_;
};

}  // namespace platform::video
