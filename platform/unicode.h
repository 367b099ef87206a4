#pragma once
// Unicode character properties and UTF-8 stepping, for game code that must not reach ICU itself.
// Text in the game is UTF-8 in std::string; ill-formed bytes are read as U+FFFD.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::unicode {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Upper-case letter: general category Lu.
bool IsUpperCase(char32_t codePoint);

// One code point read from UTF-8.
struct DecodedCodePoint {
  char32_t codePoint;  // kReplacementCharacter when the bytes are ill-formed
  std::size_t length;  // bytes consumed, at least 1
  bool wellFormed;
};

// Reads the code point that starts at `offset` (which must be < text.size()). An ill-formed
// sequence consumes its maximal ill-formed part, as the Unicode standard recommends.
DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t offset);

// Number of UTF-16 code units the code point takes: 2 outside the Basic Multilingual Plane.
inline int Utf16Length(char32_t codePoint) {
  return codePoint > 0xFFFF ? 2 : 1;
}

// Appends the UTF-8 form of a valid code point (others become U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

// UTF-8 to UTF-16 and back, as ICU wants its text; a broken sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Where the user-perceived characters (grapheme clusters: "é" as e + accent, an emoji with its
// skin tone, a flag) of well-formed UTF-8 begin, as byte offsets, ending with text.size(). With
// `maxGraphemes`, it ends after that many instead and the rest of a long text is not looked at.
std::vector<std::size_t> GraphemeBoundaries(std::string_view utf8,
                                            std::size_t maxGraphemes = SIZE_MAX);
// How many user-perceived characters the text has.
std::size_t CountGraphemes(std::string_view utf8);

// Whether a paragraph of this text reads right to left: its first letter with a strong
// direction is Hebrew, Arabic or the like (the Unicode bidirectional algorithm's rule).
bool IsRightToLeft(std::string_view utf8);

}  // namespace platform::unicode
