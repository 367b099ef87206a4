#pragma once
// One frame's drawing as data: a list of textured quads in screen pixels (y down, as the
// renderer wants them), built from the canvases in draw order. Two frames whose lists are
// equal look the same, so the second need not be drawn. Inside the display only.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine.h"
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
};

bool operator==(const DrawItem& a, const DrawItem& b);

struct DrawContext {
  SpriteCache& sprites;
  TextCache& texts;
  const CachedTexture& white;  // 1 x 1, for plain colour
  int screenHeight;
  int64_t frame;
};

void BuildDrawList(const Engine& engine, DrawContext& context, std::vector<DrawItem>& out);
void RenderDrawList(SDL_Renderer* renderer, const std::vector<DrawItem>& items);

}  // namespace platform::video
