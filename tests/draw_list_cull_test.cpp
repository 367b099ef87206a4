// Quads that a later opaque quad hides are left out of the frame; only what lies on the screen
// counts, so that layers filling the screen (a dimmed backdrop, a plain fill, a picture over
// both) cost one copy, not three.

#include <gtest/gtest.h>

#include <vector>

#include "platform/video/draw_list.h"

namespace {

using platform::video::CullHidden;
using platform::video::DrawItem;

constexpr glm::ivec2 kScreen{540, 960};

DrawItem Quad(SDL_FRect where, bool opaque, uint64_t serial) {
  DrawItem item;
  item.serial = serial;
  item.destination = where;
  item.blend = !opaque;
  if (opaque) {
    item.cover = SDL_Rect{static_cast<int>(where.x), static_cast<int>(where.y),
                          static_cast<int>(where.w), static_cast<int>(where.h)};
  }
  return item;
}

std::vector<uint64_t> Kept(std::vector<DrawItem> items, glm::ivec2 screen) {
  CullHidden(items, screen);
  std::vector<uint64_t> serials;
  for (const DrawItem& item : items) serials.push_back(item.serial);
  return serials;
}

TEST(DrawListCull, WhatFillsTheScreenHidesWhatFillsItBelow) {
  const SDL_FRect whole{0, 0, 540, 960};
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    glm::ivec2 screen;
    std::vector<uint64_t> kept;
  };
  const Case cases[] = {
      {"dim, fill and picture each filling the screen",
       {Quad(whole, false, 1), Quad(whole, true, 2), Quad(whole, true, 3)},
       kScreen,
       {3}},
      {"the same with no screen given: the spare pixel keeps them",
       {Quad(whole, false, 1), Quad(whole, true, 2), Quad(whole, true, 3)},
       {0, 0},
       {1, 2, 3}},
      {"a quad partly off the screen, under the picture",
       {Quad({-40, 900, 100, 100}, false, 1), Quad(whole, true, 2)},
       kScreen,
       {2}},
      {"a quad reaching past a smaller cover on the screen stays",
       {Quad({0, 0, 540, 500}, false, 1), Quad({0, 0, 540, 480}, true, 2)},
       kScreen,
       {1, 2}},
      {"a translucent quad above hides nothing",
       {Quad(whole, true, 1), Quad(whole, false, 2)},
       kScreen,
       {1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.items, c.screen), c.kept) << c.what;
  }
}

}  // namespace
