// libFuzzer target: reading a picture's root element never crashes, and a band cut from a
// picture reads back with the same width and the band's height.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/svg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view svg(reinterpret_cast<const char*>(data), size);
  const auto declared = platform::ui::SvgDeclaredSize(svg);
  const auto band = platform::ui::SvgBand(svg, 10, 20);
  if (!band) return 0;
  // A band is only cut from a picture whose size can be read.
  if (!declared) __builtin_trap();
  const auto bandSize = platform::ui::SvgDeclaredSize(*band);
  if (!bandSize || bandSize->x != declared->x || bandSize->y != 20) __builtin_trap();
  return 0;
}
