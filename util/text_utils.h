#pragma once
// Text helpers of ExtensionUtils. Text is UTF-8; lengths are counted in UTF-16 code units,
// the unit the game's texts were always measured in.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace ExtensionUtils {

// `value` itself when it is at most `maxLength` UTF-16 units long, otherwise its first
// `maxLength` units. A character is never cut in half: when the cut would fall inside a
// character outside the Basic Multilingual Plane, the text ends before that character.
// Throws std::out_of_range for a negative `maxLength` on a non-empty text.
std::string Truncate(std::string_view value, int maxLength);

// A space before every upper-case letter (general category Lu) that is not the first
// character and does not already follow U+0020: "HelloWorld" -> "Hello World".
std::string AddSpacesForCamelCase(std::string_view text);

// `input` without any character of the Unicode White_Space property.
std::string RemoveWhitespace(std::string_view input);

// Whether `url` is a well-formed absolute URI: a scheme, and every character that must be
// percent-encoded is encoded. A fragment is allowed.
bool IsValidURL(std::string_view url);

// The number with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st, 0th, -1th.
std::string Ordinal(int number);

// The declared name of an enumeration value, through the ToString overload declared beside
// the enumeration (found by argument-dependent lookup); "" for a value without a name.
template <typename Enum>
requires std::is_enum_v<Enum> && requires(Enum value) {
  { ToString(value) } -> std::convertible_to<std::string_view>;
}
std::string convertToString(Enum enumValue) {
  const auto name = ToString(enumValue);
  if constexpr (std::is_pointer_v<decltype(name)>) {
    if (name == nullptr) return std::string();
  }
  return std::string(std::string_view(name));
}

}  // namespace ExtensionUtils
