#pragma once
// One frame's drawing as data: a list of textured quads in screen pixels (y down, as the
// renderer wants them), built from the canvases in draw order. Two frames whose lists are
// equal look the same, so the second need not be drawn. Inside the display only.

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/video/clip_cache.h"
#include "platform/video/sprite_cache.h"
#include "platform/video/text_cache.h"

namespace platform::video {

struct DrawItem {
  SDL_Texture* texture = nullptr;
  uint64_t serial = 0;  // which raster: compared instead of the texture's address
  SDL_Rect source{0, 0, 0, 0};
  SDL_FRect destination{0, 0, 0, 0};
  double angle = 0.0;  // degrees clockwise on screen, about the destination's centre
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color tint{255, 255, 255, 255};
  bool blend = true;  // off for an opaque, upright picture: a plain copy is much faster
  // Plain colour (the 1 x 1 white texture): an upright one is filled rather than copied, which
  // the software renderer blends many times faster than a stretched, modulated texture.
  bool solid = false;
  // What this quad paints fully opaque, and its raster's outline: they decide which earlier
  // quads cannot be seen (all follow from the fields above, so equality skips them).
  SDL_Rect cover{0, 0, 0, 0};                     // screen pixels, for an opaque texture
  const std::vector<Span>* opaqueRows = nullptr;  // else the raster's, copied 1:1 ...
  SDL_Point rowsOrigin{0, 0};                     // ... with its top left pixel here
  uint64_t outline = 0;
  // Set for a quad that a mask cuts: only this part of the screen is painted.
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
};

bool operator==(const DrawItem& a, const DrawItem& b);

// The size and tint (0xRRGGBB) each picture quad was drawn at, by graphic and quad: one that
// changed since the last frame is still moving; one equal to it, or seen for the first time,
// has settled. A settled tint is baked into the raster, a changing one modulated per frame.
struct DrawnQuad {
  glm::vec2 size{0.0f};
  uint32_t tint = 0;
};
using DrawnSizes = std::unordered_map<uint64_t, DrawnQuad>;

struct DrawContext {
  SpriteCache& sprites;
  TextCache& texts;
  ClipCache& clips;
  const CachedTexture& white;  // 1 x 1, for plain colour
  int screenHeight;
  int64_t frame;
  const DrawnSizes& lastSizes;
  DrawnSizes& sizes;    // filled for this frame
  int screenWidth = 0;  // 0: quads are not cut to the screen when hidden ones are left out
  // What lies under a plain opaque fill of the whole screen is not even walked: its pictures
  // and texts are not made (a display's first frame, the splash over the home screen, need
  // not wait for them). The list is the same either way.
  bool skipCovered = false;
};

// Leaves out the quads that later ones hide: those inside a later quad's opaque cover, and
// those under a later quad of the same outline, place and turn drawn at full alpha (cards
// stacked on a pile, the face under a card's back). Only what lies on a `screen` of that size
// counts (none given: everything), so that a picture filling the screen hides what fills it too.
void CullHidden(std::vector<DrawItem>& items, glm::ivec2 screen = {0, 0});
void BuildDrawList(const Engine& engine, DrawContext& context, std::vector<DrawItem>& out);
// Pixels a frame asked SDL to paint, by kind of call: copied (an opaque copy or fill, the
// clear) or blended. Upright quads count what they paint on screen (inside the screen and any
// clip); a turned one its whole size.
struct FramePixels {
  uint64_t copied = 0;
  uint64_t blended = 0;
  bool operator==(const FramePixels&) const = default;
};
FramePixels PixelsOf(const std::vector<DrawItem>& items, glm::ivec2 screen);
void RenderDrawList(SDL_Renderer* renderer, const std::vector<DrawItem>& items);

}  // namespace platform::video
