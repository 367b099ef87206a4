/*
 * Steps through, repairs, segments and converts UTF-8 with ICU's macros and C functions.
 * DecodeUtf8 is the shared stepper: repair, the direction test and the fallback segmentation all
 * move on by the length it returns. No state is kept between calls.
 */
#include "platform/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace platform::unicode {

bool IsUpperCase(char32_t codePoint) {
  return u_isupper(static_cast<UChar32>(codePoint)) != 0;
}

DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  auto index = static_cast<int32_t>(offset);
  UChar32 c;
  // Moves index past the sequence and makes c negative when it is ill-formed. For E2 82 41 it
  // consumes two bytes, so the A is read next.
  U8_NEXT(bytes, index, length, c);
  const auto consumed = static_cast<std::size_t>(index) - offset;
  if (c < 0) return {kReplacementCharacter, consumed, false};
  return {static_cast<char32_t>(c), consumed, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  UChar32 c = static_cast<UChar32>(codePoint);
  if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = static_cast<UChar32>(kReplacementCharacter);
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t written = 0;
  // The macro checks no bounds; the buffer has room for the longest form, four bytes.
  U8_APPEND_UNSAFE(buffer, written, c);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
}

std::string ToValidUtf8(std::string_view bytes) {
  std::string out;
  // Exact for well-formed text; a lone bad byte grows to the three bytes of U+FFFD.
  out.reserve(bytes.size());
  for (std::size_t offset = 0; offset < bytes.size();) {
    const DecodedCodePoint decoded = DecodeUtf8(bytes, offset);
    if (decoded.wellFormed) {
      out.append(bytes.substr(offset, decoded.length));
    } else {
      AppendUtf8(out, kReplacementCharacter);
    }
    offset += decoded.length;
  }
  return out;
}

std::vector<std::size_t> GraphemeBoundaries(std::string_view utf8, std::size_t maxGraphemes) {
  std::vector<std::size_t> bounds{0};
  if (utf8.empty()) return bounds;
  // ICU reads the UTF-8 in place and reports byte offsets: no copy of a long pasted text.
  UErrorCode error = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &error);
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &error);
  // ICU calls do nothing once error holds a failure, so one check below covers both opens and this
  // call.
  if (U_SUCCESS(error)) ubrk_setUText(it, text, &error);
  if (U_FAILURE(error)) {
    // Without a break iterator each code point counts as a character: e plus a combining accent
    // gives 0, 1, 3 instead of 0, 3.
    for (std::size_t i = 0; i < utf8.size();) {
      i += DecodeUtf8(utf8, i).length;
      bounds.push_back(i);
    }
  } else {
    // The leading 0 is already in bounds, hence <=: a maximum of 2 yields 0 and two ends.
    for (int32_t b = ubrk_next(it); b != UBRK_DONE && bounds.size() <= maxGraphemes;
         b = ubrk_next(it)) {
      bounds.push_back(static_cast<std::size_t>(b));
    }
  }
  if (it) ubrk_close(it);
  utext_close(text);
  return bounds;
}

std::size_t CountGraphemes(std::string_view utf8) {
  // The list holds at least the leading 0, so this cannot wrap; empty text gives 0.
  return GraphemeBoundaries(utf8).size() - 1;
}

bool IsRightToLeft(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    DecodedCodePoint d = DecodeUtf8(utf8, i);
    i += d.length;
    UCharDirection direction = u_charDirection(static_cast<UChar32>(d.codePoint));
    // Digits, spaces and punctuation decide nothing and are passed over; text of those alone
    // answers false.
    if (direction == U_LEFT_TO_RIGHT) return false;
    if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

std::u16string ToUtf16(std::string_view utf8) {
  // No UTF-8 byte yields more than one UTF-16 unit; the extra one is for ICU's terminator.
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  // A unit needs at most three bytes, and a surrogate pair four for its two units.
  std::string out(text.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                     0xFFFD, nullptr, &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
  return out;
}

}  // namespace platform::unicode
