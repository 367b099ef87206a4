#pragma once
// The compressed-text form: Base64 (standard alphabet, padded, no line breaks) of a raw
// DEFLATE stream (no zlib or gzip wrapper, no length, no checksum) of the UTF-8 text.

#include <stdexcept>
#include <string>
#include <string_view>

namespace ExtensionUtils {

// The text is not Base64.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes are not one complete raw DEFLATE stream.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Compress(std::string_view uncompressedString);

// The text back from its compressed form; ill-formed UTF-8 in the result reads as U+FFFD.
// Throws FormatError or DataError for malformed input, including a zlib- or gzip-wrapped
// stream and bytes after the end of the stream.
std::string Decompress(std::string_view compressedString);

}  // namespace ExtensionUtils
