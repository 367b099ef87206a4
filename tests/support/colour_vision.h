#pragma once
// Colour science for checking what colour-blind players see: simulations of the three
// dichromacies (Machado, Oliveira and Fernandes 2009, severity 1, applied in linear sRGB) and of
// full greyscale (the pixel's luminance), CIELAB under D65 and the CIEDE2000 difference.

#include <array>
#include <cstdint>
#include <string_view>

namespace test_support {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr std::array<Vision, 5> kVisions{Vision::Normal, Vision::Protanopia,
                                                Vision::Deuteranopia, Vision::Tritanopia,
                                                Vision::Greyscale};
std::string_view VisionName(Vision vision);

struct Lab {
  double L, a, b;
};

// An opaque 0xAARRGGBB pixel as `vision` sees it, again as 0xFFRRGGBB.
uint32_t Simulate(Vision vision, uint32_t argb);
Lab ToLab(uint32_t argb);
double DeltaE2000(const Lab& x, const Lab& y);

}  // namespace test_support
