// The locale's rules for numbers and letter case, through ICU. Numbers are formatted by ICU's
// i18n library, loaded on the first number rather than with the program: only the home screen's
// version line formats one, and loading it costs a megabyte of resident memory (its symbol and
// relocation tables) that a match never uses. A window start loads it, and the locale's number
// rules, on a thread of its own while the window opens (PrepareNumbersAhead).

#include <SDL.h>
#include <unicode/ubrk.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/loaded_functions.h"
#include "platform/log.h"
#include "platform/run_ahead.h"
#include "platform/unicode.h"

namespace platform::device {
namespace {

using unicode::ToUtf16;
using unicode::ToUtf8;

#define FENZO_ICU_TEXT(x) #x
// ICU's functions carry its version in their names (unum_open is a name for unum_open_72).
#define FENZO_ICU_NAME(x) FENZO_ICU_TEXT(x)

#if defined(__ANDROID__)
constexpr const char* kNumbersLibrary = "libicui18n.so";
#else
constexpr const char* kNumbersLibrary = "libicui18n.so." FENZO_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
#endif

struct NumberFunctions {
  decltype(&unum_open) open = nullptr;
  decltype(&unum_formatDouble) formatDouble = nullptr;
  decltype(&unum_close) close = nullptr;
};

// Loaded on first use and kept; nullptr (logged once) when it cannot be.
const NumberFunctions* Numbers() {
  static const NumberFunctions* numbers = []() -> const NumberFunctions* {
    static NumberFunctions found;
    void* library = SDL_LoadObject(kNumbersLibrary);
    if (library && FindFunction(library, FENZO_ICU_NAME(unum_open), found.open) &&
        FindFunction(library, FENZO_ICU_NAME(unum_formatDouble), found.formatDouble) &&
        FindFunction(library, FENZO_ICU_NAME(unum_close), found.close)) {
      return &found;
    }
    log::Write(std::string("Numbers are written plainly: ") + SDL_GetError());
    if (library) SDL_UnloadObject(library);
    return nullptr;
  }();
  return numbers;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  const NumberFunctions* numbers = Numbers();
  if (!numbers) return std::to_string(value);
  std::string locale = Locale();
  std::u16string pattern16 = ToUtf16(pattern);
  UErrorCode error = U_ZERO_ERROR;
  auto closer = [numbers](UNumberFormat* format) { numbers->close(format); };
  std::unique_ptr<UNumberFormat, decltype(closer)> format(
      numbers->open(UNUM_PATTERN_DECIMAL, reinterpret_cast<const UChar*>(pattern16.data()),
                    static_cast<int32_t>(pattern16.size()), locale.c_str(), nullptr, &error),
      closer);
  if (U_FAILURE(error)) return std::to_string(value);
  UChar buffer[64];
  int32_t length = numbers->formatDouble(format.get(), value, buffer, 64, nullptr, &error);
  if (U_FAILURE(error)) return std::to_string(value);
  return ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length)));
}

std::future<void> PrepareNumbersAhead() {
  // A number formatted and thrown away: ICU keeps the locale's rules it read for the next one.
  return RunAhead([] { FormatNumber(0.0, "0.0"); });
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
