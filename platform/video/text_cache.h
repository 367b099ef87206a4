#pragma once
// The rasterised text of each label, made again only when what it depends on changes (text,
// font, box, alignment, overflow) or when its size on screen drifts more than a few percent
// from the raster's: a label standing still costs a comparison per frame, and one being scaled
// is rasterised again only every few percent of scale. Inside the display only.

#include <SDL.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "platform/text_label.h"
#include "platform/video/first_frame_texts.h"
#include "platform/video/font_cache.h"
#include "platform/video/sprite_cache.h"
#include "platform/video/text_layout.h"

namespace platform::video {

// What a label's layout depends on, in its own units: the same at every scale.
struct TextKey {
  std::string text;
  std::string font;
  float fontSize = 0.0f;
  float minFontSize = 0.0f;
  glm::vec2 box{0.0f};
  ui::TextOverflow overflow = ui::TextOverflow::Ellipsis;
  bool wrap = false;
  int horizontalAlign = 1;
  bool operator==(const TextKey&) const = default;
};

// Whether the key still describes the label: compared in place, copied only on a change.
bool Describes(const TextKey& key, const ui::TextLabel& label, glm::vec2 box);
TextKey KeyOf(const ui::TextLabel& label, glm::vec2 box);

struct CachedText {
  std::weak_ptr<const Component> label;
  TextKey key;
  CachedTexture texture;
  int rasterPixels = 0;  // the font size in pixels the raster was made for
  int pixelSize = 0;     // the size used, after shrinking
  bool truncated = false;
  int rasterisations = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label's text laid out in `box` (its own units) at about `pixels` (the font's size on
  // screen).
  const CachedText& Get(const ui::TextLabel& label, glm::vec2 box, int pixels, int64_t frame);
  // The last raster of a label, if it was drawn.
  const CachedText* Find(const ui::TextLabel& label) const;
  // Forgets labels that are gone or were not drawn for a while.
  void Trim(int64_t frame);
  void Clear();

  // Texts rasterised ahead (while the window opened) for the first frame: a label asking for
  // the very same request takes its raster instead of laying the text out itself.
  void OfferAhead(TextsAhead texts);
  void DropAhead() { ahead_ = {}; }
  // What was rasterised (or taken) until now, each request once, for the next start to do
  // ahead; after the first call nothing more is noted.
  std::vector<KeptTextRequest> TakeRendered();
  // How many rasters were taken from those laid out ahead.
  int64_t takenAhead() const { return takenAhead_; }

 private:
  void Release(CachedText& entry);
  TextRaster Rasterise(const TextRequest& request);

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  std::map<const ui::TextLabel*, CachedText> entries_;
  TextsAhead ahead_;
  int64_t takenAhead_ = 0;
  bool noteRendered_ = true;
  std::vector<KeptTextRequest> rendered_;
};

}  // namespace platform::video
