// The pixels a frame asks SDL to paint, by copied and blended: what lies off the screen or
// outside a mask's clip is not painted, a turned quad counts whole.

#include <gtest/gtest.h>

#include <vector>

#include "platform/video/draw_list.h"

namespace {

using platform::video::DrawItem;
using platform::video::FramePixels;
using platform::video::PixelsOf;

DrawItem Quad(SDL_FRect where, bool blend) {
  DrawItem item;
  item.destination = where;
  item.blend = blend;
  return item;
}

TEST(FramePixelsTest, CountsWhatEachQuadPaints) {
  const glm::ivec2 screen{100, 200};
  DrawItem clipped = Quad({0, 0, 50, 50}, true);
  clipped.clipped = true;
  clipped.clip = SDL_Rect{40, 40, 100, 100};
  DrawItem turned = Quad({-10, -10, 20, 30}, true);
  turned.angle = 180.0;
  struct Case {
    const char* what;
    DrawItem item;
    FramePixels expected;
  };
  const Case cases[] = {
      {"opaque, inside", Quad({10, 10, 20, 30}, false), {600, 0}},
      {"blended, inside", Quad({10, 10, 20, 30}, true), {0, 600}},
      {"whole screen", Quad({0, 0, 100, 200}, false), {20000, 0}},
      {"half off the right", Quad({90, 0, 20, 10}, true), {0, 100}},
      {"off the screen", Quad({-50, -50, 20, 20}, false), {0, 0}},
      {"fractions truncated as painted", Quad({1.5f, 1.5f, 10.9f, 10.9f}, false), {100, 0}},
      {"cut by its clip", clipped, {0, 100}},
      {"turned: counted whole", turned, {0, 600}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelsOf({c.item}, screen), c.expected) << c.what;
  }
  std::vector<DrawItem> frame;
  for (const Case& c : cases) frame.push_back(c.item);
  EXPECT_EQ(PixelsOf(frame, screen), (FramePixels{20700, 1400}));
}

}  // namespace
