/*
 * Cuts decimals by truncating at a power-of-ten scale.
 */
#include "util/number_utils.h"

#include <cmath>

namespace ExtensionUtils {

float TruncateDecimal(float value, int places) {
  // Negative `places` cuts whole digits: -1 turns 25 into 20.
  const double scale = std::pow(10.0, places);
  return static_cast<float>(std::trunc(scale * static_cast<double>(value)) / scale);
}

}  // namespace ExtensionUtils
