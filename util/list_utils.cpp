/*
 * Keeps one generator, created on first use, so successive shuffles continue one sequence.
 */
#include "util/list_utils.h"

namespace ExtensionUtils {

platform::random::Generator& rng() {
  static platform::random::Generator generator;
  return generator;
}

}  // namespace ExtensionUtils
