#include "platform/unicode.h"

#include <unicode/uchar.h>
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
  U8_APPEND_UNSAFE(buffer, written, c);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
}

std::string ToValidUtf8(std::string_view bytes) {
  std::string out;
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

}  // namespace platform::unicode
