// The hex colour form that scenes and the card catalogue share.

#include "platform/color.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Color;
using platform::ParseHexColor;

TEST(HexColor, SixOrEightHexDigitsAfterAHashInEitherCase) {
  const struct {
    const char* text;
    std::optional<Color> color;
  } cases[] = {
      {"#ff0000", Color{1, 0, 0, 1}},
      {"#00FF0080", Color{0, 1, 0, 128 / 255.0f}},
      {"#aBcDeF", Color{0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
      {"#000000", Color{0, 0, 0, 1}},
      // Short forms, other lengths, a missing hash, signs and spaces are refused.
      {"#fff", std::nullopt},
      {"#ff00000", std::nullopt},
      {"ff000000", std::nullopt},
      {"#ff80zz", std::nullopt},
      {"#+f0000", std::nullopt},
      {"# f0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHexColor(c.text), c.color) << c.text;
}

}  // namespace
