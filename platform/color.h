#pragma once
// An RGBA colour of four floats in [0, 1], and its hex form in data files.

#include <optional>
#include <string_view>

namespace platform {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

// The forms ParseHexColor accepts, for messages that refuse a colour.
inline constexpr const char* kHexColorForms = "#rrggbb or #rrggbbaa";

// "#rrggbb" (opaque) or "#rrggbbaa", hex digits in either case; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace platform
