#pragma once
// The frame each vector clip shows, rendered by rlottie at the pixel size the clip is drawn at
// straight into one texture per clip, reused from frame to frame: rendered again only when the
// frame, that size or the tint changes. rlottie's premultiplied pixels become the texture's
// straight alpha in the screen's layout, tint baked in, where they lie, once per rendered frame,
// so that every draw is a plain blend (the software renderer's fast routine) and a clip holds no
// pixels but its texture's. Inside the display only.

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "platform/ui/vector_clip.h"
#include "platform/video/sprite_cache.h"

namespace rlottie {
class Animation;
}

namespace platform::video {

// Turns rlottie's premultiplied 0xAARRGGBB pixels (`size`, rows `pitch` bytes apart), in
// place, into `layout` with straight alpha and the colours multiplied by `tint` (0xRRGGBB).
// Answers whether every pixel is fully opaque.
bool StraightenPixels(void* pixels, glm::ivec2 size, int pitch, const SDL_PixelFormat& layout,
                      uint32_t tint);

class ClipCache {
 public:
  explicit ClipCache(SDL_Renderer* renderer);
  ~ClipCache();
  ClipCache(const ClipCache&) = delete;
  ClipCache& operator=(const ClipCache&) = delete;

  // The clip's current frame covering `pixelSize`, tinted by `tint` (0xRRGGBB); nullptr when
  // there is nothing to draw.
  const CachedTexture* Get(const ui::VectorClip& clip, glm::vec2 pixelSize, uint32_t tint,
                           int64_t frame);
  // Forgets clips that are gone or were not drawn for a while.
  void Trim(int64_t frame);
  // Textures die with their renderer's device on some systems: forget them all.
  void Clear();
  // Frames rendered by rlottie since the cache was made.
  int64_t renders() const { return renders_; }

 private:
  struct Entry;
  bool Render(Entry& entry, const ui::VectorClip& clip, glm::ivec2 size, int frame, uint32_t tint);

  SDL_Renderer* renderer_;
  SDL_PixelFormat* layout_;
  std::map<const ui::VectorClip*, std::unique_ptr<Entry>> entries_;
  int64_t renders_ = 0;
};

}  // namespace platform::video
