// Writes the seed corpus of decompress_fuzz into the directory given as the only argument:
// a few genuine compressed texts and a few near misses the decoder must refuse.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/base64.h"
#include "util/compressed_text.h"

namespace {

// Produces a zlib stream, with its header and checksum around the deflate data, and encodes it as
// Base64. compressBound() gives the largest size the result can need.
std::string ZlibWrapped(const std::string& text) {
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(text.size())));
  // Goes in as the buffer's capacity and comes back as the length written, to which the buffer is
  // then cut.
  uLongf size = static_cast<uLongf>(out.size());
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
  out.resize(size);
  return Fenzo::base64::Encode(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);

  const std::string longText(3000, 'x');
  // The first of each pair becomes the file name, so names must be unique or a later seed
  // overwrites an earlier one.
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"empty", ExtensionUtils::Compress("")},
      {"ascii", ExtensionUtils::Compress("Hello, World! Hello, World!")},
      {"unicode", ExtensionUtils::Compress("Caf\u00e9 \u65e5\u672c \U0001F600\U0001D11E")},
      {"repeated", ExtensionUtils::Compress(longText)},
      {"zlib_wrapped", ZlibWrapped("wrapped")},
      {"bad_block_type", "/w=="},
      {"not_base64", "not base64!"},
  };
  for (const auto& [name, content] : seeds) {
    // Binary mode keeps the bytes as they are, and truncation lets a second run replace old seeds.
    std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", (directory / name).c_str());
      return 1;
    }
  }
  return 0;
}
