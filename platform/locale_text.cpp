// The locale's rules for numbers and letter case, through ICU.

#include <unicode/ubrk.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/unicode.h"

namespace platform::device {
namespace {

using unicode::ToUtf16;
using unicode::ToUtf8;

struct FormatCloser {
  void operator()(UNumberFormat* format) const { unum_close(format); }
};

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  std::string locale = Locale();
  std::u16string pattern16 = ToUtf16(pattern);
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, FormatCloser> format(
      unum_open(UNUM_PATTERN_DECIMAL, reinterpret_cast<const UChar*>(pattern16.data()),
                static_cast<int32_t>(pattern16.size()), locale.c_str(), nullptr, &error));
  if (U_FAILURE(error)) return std::to_string(value);
  UChar buffer[64];
  int32_t length = unum_formatDouble(format.get(), value, buffer, 64, nullptr, &error);
  if (U_FAILURE(error)) return std::to_string(value);
  return ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length)));
}

std::string UpperFirstCharacter(std::string_view utf8) {
  std::u16string text = ToUtf16(utf8);
  if (text.empty()) return std::string(utf8);
  UErrorCode error = U_ZERO_ERROR;
  UBreakIterator* breaks =
      ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                static_cast<int32_t>(text.size()), &error);
  int32_t first = U_SUCCESS(error) ? ubrk_following(breaks, 0) : 1;
  if (breaks) ubrk_close(breaks);
  if (first <= 0) first = 1;
  std::string locale = Locale();
  // Upper-casing may lengthen the character ("ß" -> "SS"): room for a few times its length.
  std::vector<UChar> upper(static_cast<size_t>(first) * 4 + 4);
  error = U_ZERO_ERROR;
  int32_t length =
      u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()),
                   reinterpret_cast<const UChar*>(text.data()), first, locale.c_str(), &error);
  if (U_FAILURE(error)) return ToUtf8(text);
  std::u16string out(reinterpret_cast<const char16_t*>(upper.data()), static_cast<size_t>(length));
  out.append(text, static_cast<size_t>(first), std::u16string::npos);
  return ToUtf8(out);
}

}  // namespace platform::device
