#pragma once
// Number helpers of ExtensionUtils.

namespace ExtensionUtils {

// `value` cut toward zero, not rounded, to `places` decimal places. The cut is made in double
// precision on the widened value and the result narrowed back: 0.5625 -> 0.56, -1.239 ->
// -1.23, 0.45f (0.449999988) -> 0.44, 1.6f (1.60000002) -> 1.6.
float TruncateDecimal(float value, int places);

}  // namespace ExtensionUtils
