/*
 * Keeps one texture per text label and makes it again when the label's key no longer matches or
 * the asked pixel size drifts too far from the raster's. Get turns the label's units into pixels,
 * has Rasterise supply a surface, taken from those offered ahead or laid out anew, and uploads it.
 * Entries are found by label address, with a weak pointer proving that the address still belongs
 * to the same label. Trim must be called with the same frame counter as Get, since idleness is the
 * difference between the two.
 */
#include "platform/video/text_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::video {
namespace {
// A label hidden for a moment (a countdown between its numbers) keeps its raster.
constexpr int64_t kKeepUnusedFrames = 600;
// A raster serves for sizes on screen this close to its own (drawn slightly scaled).
constexpr float kSizeSlack = 0.08f;

// Alignments that differ by a multiple of three share a raster: 5 gives 2, which the layout draws
// flush right, as 0 is left and 1 centred.
int HorizontalAlign(const ui::TextLabel& label) {
  return static_cast<int>(label.alignment()) % 3;
}

}  // namespace

// Must compare every field KeyOf fills; one left out could change without the raster following.
bool Describes(const TextKey& key, const ui::TextLabel& label, glm::vec2 box) {
  return key.text == label.text() && key.font == label.font() && key.fontSize == label.fontSize() &&
         key.minFontSize == label.minFontSize() && key.box == box &&
         key.overflow == label.overflow() && key.wrap == label.wrap() &&
         key.horizontalAlign == HorizontalAlign(label);
}

TextKey KeyOf(const ui::TextLabel& label, glm::vec2 box) {
  return TextKey{label.text(), label.font(),     label.fontSize(), label.minFontSize(),
                 box,          label.overflow(), label.wrap(),     HorizontalAlign(label)};
}

// Has to run while the renderer still exists, because destroying an SDL renderer frees its
// textures too.
TextCache::~TextCache() {
  Clear();
}

void TextCache::Release(CachedText& entry) {
  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entry.texture = CachedTexture{};
}

void TextCache::Clear() {
  for (auto& [label, entry] : entries_) Release(entry);
  entries_.clear();
}

const CachedText& TextCache::Get(const ui::TextLabel& label, glm::vec2 box, int pixels,
                                 int64_t frame) {
  CachedText& entry = entries_[&label];
  bool sameLabel = entry.label.lock().get() == &label;
  if (!sameLabel) {
    Release(entry);
    entry = CachedText{};
    // Empty unless a shared_ptr owns the label; then no call would recognise it and each would
    // rasterise again.
    entry.label = label.weak_from_this();
  }
  // A raster made for 30 pixels serves 28 to 32 (slack 2.4); at 12 pixels or fewer the slack is
  // below one, so any change remakes it.
  bool closeEnough = entry.rasterPixels > 0 &&
                     std::abs(pixels - entry.rasterPixels) <= entry.rasterPixels * kSizeSlack;
  if (!sameLabel || entry.rasterisations == 0 || !Describes(entry.key, label, box) ||
      !closeEnough) {
    Release(entry);
    entry.key = KeyOf(label, box);
    const TextKey& key = entry.key;
    // The size asked for, not the shrunk one; otherwise a label that had to shrink could look too
    // far off on every frame.
    entry.rasterPixels = pixels;
    float perUnit = static_cast<float>(pixels) / key.fontSize;
    TextRequest request;
    request.text = key.text;
    request.font = key.font;
    request.pixelSize = pixels;
    request.minPixelSize = std::max(1, static_cast<int>(std::lround(key.minFontSize * perUnit)));
    // With a font size of 20 drawn at 30 pixels, a box 100 wide becomes 150; the small addition
    // keeps a product like 149.999 from losing a pixel.
    request.boxWidth = static_cast<int>(std::floor(key.box.x * perUnit + 0.01f));
    request.boxHeight = static_cast<int>(std::floor(key.box.y * perUnit + 0.01f));
    request.overflow = key.overflow;
    request.wrap = key.wrap;
    request.horizontalAlign = key.horizontalAlign;
    TextRaster raster = Rasterise(request);
    // Counted even without a surface, so empty text is not tried again each frame.
    ++entry.rasterisations;
    entry.pixelSize = raster.pixelSize;
    entry.truncated = raster.truncated;
    entry.texture.serial = NextTextureSerial();
    if (raster.surface) {
      entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, raster.surface);
      if (entry.texture.texture) {
        entry.texture.size = {raster.surface->w, raster.surface->h};
        SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
      }
      SDL_FreeSurface(raster.surface);
    }
  }
  entry.texture.lastUsedFrame = frame;
  return entry;
}

TextRaster TextCache::Rasterise(const TextRequest& request) {
  // Only the first frame is offered texts or notes them.
  if (!noteRendered_ && ahead_.texts.empty()) return RenderText(fonts_, request);
  KeptTextRequest kept = KeptTextRequest::Of(request);
  TextRaster raster;
  auto& texts = ahead_.texts;
  auto it = std::find_if(texts.begin(), texts.end(),
                         [&](const TextRasterAhead& text) { return text.request == kept; });
  if (it != texts.end()) {
    raster = it->Take();
    ++takenAhead_;
    // Each raster made ahead serves one request; a second label asking the same lays out its own.
    texts.erase(it);
  } else {
    raster = RenderText(fonts_, request);
  }
  if (noteRendered_ && raster.surface &&
      std::find(rendered_.begin(), rendered_.end(), kept) == rendered_.end()) {
    rendered_.push_back(std::move(kept));
  }
  return raster;
}

void TextCache::OfferAhead(TextsAhead texts) {
  ahead_ = std::move(texts);
  if (ahead_.fonts) fonts_.Adopt(*ahead_.fonts);
}

std::vector<KeptTextRequest> TextCache::TakeRendered() {
  noteRendered_ = false;
  return std::exchange(rendered_, {});
}

// Does not check the key, so the raster may predate the label's latest change.
const CachedText* TextCache::Find(const ui::TextLabel& label) const {
  auto it = entries_.find(&label);
  if (it == entries_.end() || it->second.label.lock().get() != &label) return nullptr;
  return &it->second;
}

void TextCache::Trim(int64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    bool gone = it->second.label.expired();
    // Last drawn at frame 400, an entry survives Trim(1000) and goes at 1001.
    bool idle = frame - it->second.texture.lastUsedFrame > kKeepUnusedFrames;
    if (gone || idle) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::video
