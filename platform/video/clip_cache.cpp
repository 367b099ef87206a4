#include "platform/video/clip_cache.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform::video {
namespace {

constexpr int kMaxSide = 4096;  // what every graphics device can hold
// A clip hidden for a moment keeps its texture; one hidden longer gives its memory back.
constexpr int64_t kKeepUnusedFrames = 600;

}  // namespace

namespace {

// 65536 / alpha, rounded: straight = premultiplied * tint * this >> 16, without a division.
struct Reciprocals {
  uint32_t of[256];
  constexpr Reciprocals() : of{} {
    for (uint32_t a = 1; a < 256; ++a) of[a] = (65536u + a / 2) / a;
  }
};
constexpr Reciprocals kReciprocals;

inline uint32_t Straight(uint32_t premultiplied, uint32_t tint, uint32_t alpha) {
  uint64_t v = (static_cast<uint64_t>(premultiplied * tint) * kReciprocals.of[alpha] + 32768) >> 16;
  return v > 255 ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

bool StraightenPixels(void* pixels, glm::ivec2 size, int pitch, const SDL_PixelFormat& layout,
                      uint32_t tint) {
  const uint32_t tr = (tint >> 16) & 0xFF;
  const uint32_t tg = (tint >> 8) & 0xFF;
  const uint32_t tb = tint & 0xFF;
  const bool untinted = tint == kNoTint;
  const Uint8 rs = layout.Rshift, gs = layout.Gshift, bs = layout.Bshift, as = layout.Ashift;
  const bool hasAlpha = layout.Amask != 0;
  // rlottie's own layout: its fully opaque pixels, untinted, are already what the screen wants.
  const bool sameLayout = hasAlpha && rs == 16 && gs == 8 && bs == 0 && as == 24;
  bool opaque = true;
  for (int y = 0; y < size.y; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < size.x; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      if (a == 255 && untinted && sameLayout) {
        row[x] = p;
        continue;
      }
      if (a == 0) {
        row[x] = 0;
        opaque = false;
        continue;
      }
      uint32_t r = (p >> 16) & 0xFF;
      uint32_t g = (p >> 8) & 0xFF;
      uint32_t b = p & 0xFF;
      if (a != 255) {
        opaque = false;
        r = Straight(r, tr, a);
        g = Straight(g, tg, a);
        b = Straight(b, tb, a);
      } else if (!untinted) {
        r = r * tr / 255;
        g = g * tg / 255;
        b = b * tb / 255;
      }
      row[x] = r << rs | g << gs | b << bs | (hasAlpha ? a << as : 0);
    }
  }
  return opaque;
}

struct ClipCache::Entry {
  std::weak_ptr<const Component> owner;
  ui::ClipRef clip;  // what `animation` was made from
  std::unique_ptr<rlottie::Animation> animation;
  glm::ivec2 size{0};
  int frame = -1;
  uint32_t tint = kNoTint;
  CachedTexture texture;

  ~Entry() {
    if (texture.texture) SDL_DestroyTexture(texture.texture);
  }
};

ClipCache::ClipCache(SDL_Renderer* renderer)
    : renderer_(renderer), layout_(SDL_AllocFormat(ScreenLayoutWithAlpha(renderer))) {}

ClipCache::~ClipCache() {
  Clear();
  if (layout_) SDL_FreeFormat(layout_);
}

void ClipCache::Clear() {
  entries_.clear();
}

bool ClipCache::Render(Entry& entry, const ui::VectorClip& clip, glm::ivec2 size, int frame,
                       uint32_t tint) {
  if (entry.clip != clip.clip()) {
    entry.clip = clip.clip();
    entry.animation =
        rlottie::Animation::loadFromData(entry.clip->bytes(), entry.clip->name(), "", false);
    entry.size = glm::ivec2(0);
    if (!entry.animation) log::Write("Clip " + entry.clip->name() + " cannot be rendered");
  }
  if (!entry.animation) return false;
  if (size != entry.size) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    entry.texture = CachedTexture{};
    entry.texture.texture =
        SDL_CreateTexture(renderer_, layout_->format, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!entry.texture.texture) {
      log::Write(std::string("No texture for clip ") + entry.clip->name() + ": " + SDL_GetError());
      entry.size = glm::ivec2(0);
      return false;
    }
    SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
    entry.texture.size = size;
    entry.size = size;
  }
  // rlottie draws into the texture's own pixels, which are then straightened where they lie:
  // no second full-size buffer per clip.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(entry.texture.texture, nullptr, &pixels, &pitch) != 0) return false;
  rlottie::Surface surface(static_cast<uint32_t*>(pixels), static_cast<size_t>(size.x),
                           static_cast<size_t>(size.y), static_cast<size_t>(pitch));
  // The quad already has the clip's aspect when it is to be kept; otherwise it is stretched.
  entry.animation->renderSync(static_cast<size_t>(frame), surface, false);
  entry.texture.opaque = StraightenPixels(pixels, size, pitch, *layout_, tint);
  SDL_UnlockTexture(entry.texture.texture);
  entry.frame = frame;
  entry.tint = tint;
  entry.texture.serial = NextTextureSerial();  // a new picture: the frame is drawn again
  ++renders_;
  return true;
}

const CachedTexture* ClipCache::Get(const ui::VectorClip& clip, glm::vec2 pixelSize, uint32_t tint,
                                    int64_t frame) {
  if (!clip.clip() || !layout_) return nullptr;
  glm::ivec2 size{static_cast<int>(std::lround(pixelSize.x)),
                  static_cast<int>(std::lround(pixelSize.y))};
  if (size.x < 1 || size.y < 1) return nullptr;
  size = glm::min(size, glm::ivec2(kMaxSide));

  std::unique_ptr<Entry>& slot = entries_[&clip];
  // Another clip at the same address as one gone: start afresh.
  if (slot && slot->owner.lock().get() != &clip) slot.reset();
  if (!slot) {
    slot = std::make_unique<Entry>();
    slot->owner = clip.weak_from_this();
  }
  Entry& entry = *slot;
  const int wanted = clip.CurrentFrame();
  if (entry.clip != clip.clip() || size != entry.size || wanted != entry.frame ||
      tint != entry.tint) {
    if (!Render(entry, clip, size, wanted, tint)) return nullptr;
  }
  entry.texture.lastUsedFrame = frame;
  return &entry.texture;
}

void ClipCache::Trim(int64_t frame) {
  const size_t before = entries_.size();
  for (auto it = entries_.begin(); it != entries_.end();) {
    bool gone = it->second->owner.expired();
    bool idle = frame - it->second->texture.lastUsedFrame > kKeepUnusedFrames;
    if (gone || idle) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // A clip's texture and rlottie's buffers for it are large.
  if (entries_.size() != before) GiveBackFreedMemory();
}

}  // namespace platform::video
