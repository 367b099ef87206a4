// libFuzzer target: Decompress must either return text or refuse the input with one of its
// two documented errors, never crash, and what it returns must survive a round trip.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/compressed_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string decompressed;
  try {
    decompressed = ExtensionUtils::Decompress(text);
  } catch (const ExtensionUtils::FormatError&) {
    return 0;
  } catch (const ExtensionUtils::DataError&) {
    return 0;
  }
  if (ExtensionUtils::Decompress(ExtensionUtils::Compress(decompressed)) != decompressed) {
    __builtin_trap();
  }
  return 0;
}
