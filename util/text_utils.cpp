#include "util/text_utils.h"

#include <stdexcept>

#include "platform/unicode.h"

namespace ExtensionUtils {
namespace {

namespace unicode = platform::unicode;

// The Unicode White_Space property, listed in full so the result never depends on the
// character database the device happens to carry.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string Truncate(std::string_view value, int maxLength) {
  if (value.empty()) return std::string();
  if (maxLength < 0) throw std::out_of_range("Truncate: maxLength must not be negative");
  const auto limit = static_cast<std::size_t>(maxLength);
  // Every UTF-16 unit takes at least one byte, so a short enough byte count settles it early.
  if (value.size() <= limit) return std::string(value);
  std::size_t units = 0;
  std::size_t offset = 0;
  while (offset < value.size()) {
    const auto decoded = unicode::DecodeUtf8(value, offset);
    units += static_cast<std::size_t>(unicode::Utf16Length(decoded.codePoint));
    if (units > limit) break;
    offset += decoded.length;
  }
  return std::string(value.substr(0, offset));
}

std::string AddSpacesForCamelCase(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  char32_t previous = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto decoded = unicode::DecodeUtf8(text, offset);
    if (offset > 0 && previous != U' ' && unicode::IsUpperCase(decoded.codePoint)) {
      result.push_back(' ');
    }
    result.append(text.substr(offset, decoded.length));
    previous = decoded.codePoint;
    offset += decoded.length;
  }
  return result;
}

std::string RemoveWhitespace(std::string_view input) {
  std::string result;
  result.reserve(input.size());
  for (std::size_t offset = 0; offset < input.size();) {
    const auto decoded = unicode::DecodeUtf8(input, offset);
    if (!IsWhiteSpace(decoded.codePoint)) result.append(input.substr(offset, decoded.length));
    offset += decoded.length;
  }
  return result;
}

std::string Ordinal(int number) {
  // C++ remainders take the sign of the dividend, so negative numbers always read "th".
  const char* suffix = "th";
  const int lastTwo = number % 100;
  if (lastTwo < 11 || lastTwo > 13) {
    switch (number % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(number) + suffix;
}

}  // namespace ExtensionUtils
