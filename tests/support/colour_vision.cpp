/*
 * Works on packed 0xAARRGGBB pixels by way of linear light. Simulate decodes the channels,
 * multiplies them by a matrix or reduces them to luminance, and encodes the result again. ToLab
 * takes the same decoded channels through XYZ to Lab, and DeltaE2000 compares two such values.
 * Simulating two colours, converting both and comparing them tells how different they look to that
 * viewer.
 */
#include "support/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test_support {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Rows give the simulated linear R, G, B from the original linear R, G, B.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
// In all three matrices each row sums to 1 within rounding, so greys and white keep their colour.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// The input is 0 to 1: channel bytes up to 10 (0.0392) take the straight segment, 11 (0.0431) and
// above the power curve.
double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToEncoded(double c) {
  // The matrices can push a channel outside 0 to 1. Pure green through kProtanopia gives red
  // 1.052583, which would encode to 261: its ninth bit would fall into alpha and leave 5 as the
  // red byte.
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

std::array<double, 3> LinearOf(uint32_t argb) {
  return {ToLinear(((argb >> 16) & 0xff) / 255.0), ToLinear(((argb >> 8) & 0xff) / 255.0),
          ToLinear((argb & 0xff) / 255.0)};
}

uint32_t Encode(const std::array<double, 3>& linear) {
  uint32_t out = 0xff000000u;
  for (int i = 0; i < 3; ++i) {
    out |= static_cast<uint32_t>(std::lround(ToEncoded(linear[i]) * 255.0)) << (16 - 8 * i);
  }
  return out;
}

double Luminance(const std::array<double, 3>& rgb) {
  return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

}  // namespace

std::string_view VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal:
      return "normal";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Greyscale:
      return "greyscale";
  }
  return "?";
}

uint32_t Simulate(Vision vision, uint32_t argb) {
  const std::array<double, 3> rgb = LinearOf(argb);
  const Matrix* m = nullptr;
  switch (vision) {
    case Vision::Normal:
      // Returned without the trip through linear light, so the channels stay exact; alpha is
      // forced to opaque, as Encode does.
      return argb | 0xff000000u;
    case Vision::Greyscale: {
      const double y = Luminance(rgb);
      return Encode({y, y, y});
    }
    case Vision::Protanopia:
      m = &kProtanopia;
      break;
    case Vision::Deuteranopia:
      m = &kDeuteranopia;
      break;
    case Vision::Tritanopia:
      m = &kTritanopia;
      break;
  }
  std::array<double, 3> out{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out[r] += (*m)[r][c] * rgb[c];
  }
  return Encode(out);
}

Lab ToLab(uint32_t argb) {
  const auto [r, g, b] = LinearOf(argb);
  // Dividing by the white point brings white to about 1 on each axis, so it lands at L 100 with a
  // and b near 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE2000(const Lab& x, const Lab& y) {
  auto deg = [](double rad) { return rad * 180.0 / std::numbers::pi; };
  auto rad = [](double d) { return d * std::numbers::pi / 180.0; };
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Stretches the a axis most for dull colours: at mean chroma 0 g is 0.5, at 25 about 0.146, and
  // it falls towards 0 for vivid ones.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  auto hue = [&](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    double h = deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);
  const double dL = y.L - x.L, dC = cp2 - cp1;
  double dh = 0.0;
  // A neutral colour has no hue, so dh stays 0. Otherwise the shorter way round is taken: from 350
  // to 10 degrees the raw -340 becomes 20.
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
  const double lMean = (x.L + y.L) / 2.0, cpMean = (cp1 + cp2) / 2.0;
  double hMean = hp1 + hp2;
  // The mean also crosses zero the short way: 350 and 10 sum to 360, lose 360 and give 0, not 180.
  // With a neutral colour the sum stays as it is, which is the other colour's hue.
  if (cp1 * cp2 != 0.0) {
    if (std::abs(hp1 - hp2) > 180.0) hMean += hMean < 360.0 ? 360.0 : -360.0;
    hMean /= 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                   0.32 * std::cos(rad(3.0 * hMean + 6.0)) -
                   0.20 * std::cos(rad(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  const double sl =
      1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
  const double sc = 1.0 + 0.045 * cpMean;
  const double sh = 1.0 + 0.015 * cpMean * t;
  // The rotation term matters around hue 275, where dTheta peaks at 30 and rt reaches -0.866 times
  // rc.
  const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                   rt * (dC / sc) * (dH / sh));
}

}  // namespace test_support
