#pragma once
// Reading and narrowing the root element of an SVG picture's text, without rasterising it.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// The picture's own size from its root element's width and height ("250" or "250px"); nothing
// for other units, a missing or non-positive one, or no root element.
std::optional<glm::vec2> SvgDeclaredSize(std::string_view svg);

// How finely the picture must be rasterised, from its root element's data-raster-scale: a soft
// picture (a glow, a shade, a felt of faint lines) rasterised this much smaller and stretched
// looks the same on screen and costs a fraction to make. In [1/8, 1]; 1 when the attribute is
// missing or not a positive number.
float SvgRasterScale(std::string_view svg);

// The picture's text with its root element's height and viewBox changed so that it shows only
// rows [top, top + height) of its own units (the width stays); nothing when the root element
// cannot be read (no declared size, or a viewBox that is not four numbers).
std::optional<std::string> SvgBand(std::string_view svg, float top, float height);

}  // namespace platform::ui
