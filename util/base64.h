#pragma once
// Base64 with the standard alphabet and padding, no line breaks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Fenzo::base64 {

std::string Encode(std::span<const uint8_t> bytes);

// The decoded bytes, or nothing when `text` is not padded Base64: length a multiple of four,
// only alphabet characters, "=" only as the last one or two. No white space is skipped; bits
// left over in the last character are ignored.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace Fenzo::base64
