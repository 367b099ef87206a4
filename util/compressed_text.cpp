#include "util/compressed_text.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "platform/unicode.h"
#include "util/base64.h"

namespace ExtensionUtils {
namespace {

// Negative window bits select raw DEFLATE in zlib: no header, no trailer.
constexpr int kRawDeflateWindowBits = -15;
constexpr std::size_t kChunk = 16 * 1024;

// zlib counts in uInt; feed larger buffers in pieces.
uInt ChunkOf(std::size_t remaining) {
  return static_cast<uInt>(std::min<std::size_t>(remaining, std::numeric_limits<uInt>::max()));
}

// Raw inflate rejects these almost always by chance of the bits alone; saying so outright
// keeps a wrapped stream from ever slipping through. A raw stream cannot begin like this
// without non-zero padding after a stored-block header, which no compressor writes.
bool LooksWrapped(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2) return false;
  const bool gzip = bytes[0] == 0x1F && bytes[1] == 0x8B;
  const bool zlib = (bytes[0] & 0x0F) == Z_DEFLATED && (bytes[0] >> 4) <= 7 &&
                    ((bytes[0] << 8) | bytes[1]) % 31 == 0;
  return gzip || zlib;
}

class Deflater {
 public:
  Deflater() {
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("Compress: deflate could not start");
    }
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  std::vector<uint8_t> Run(std::string_view input) {
    std::vector<uint8_t> output;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    std::size_t remaining = input.size();
    int status = Z_OK;
    do {
      stream_.avail_in = ChunkOf(remaining);
      remaining -= stream_.avail_in;
      const int flush = remaining == 0 ? Z_FINISH : Z_NO_FLUSH;
      do {
        const std::size_t used = output.size();
        output.resize(used + kChunk);
        stream_.next_out = output.data() + used;
        stream_.avail_out = static_cast<uInt>(kChunk);
        status = deflate(&stream_, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("Compress: deflate failed");
        output.resize(used + kChunk - stream_.avail_out);
      } while (stream_.avail_out == 0);
    } while (remaining > 0 || status != Z_STREAM_END);
    return output;
  }

 private:
  z_stream stream_{};
};

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&stream_, kRawDeflateWindowBits) != Z_OK) {
      throw std::runtime_error("Decompress: inflate could not start");
    }
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  std::string Run(const std::vector<uint8_t>& input) {
    std::string output;
    stream_.next_in = const_cast<Bytef*>(input.data());
    std::size_t remaining = input.size();
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      if (stream_.avail_in == 0 && remaining > 0) {
        stream_.avail_in = ChunkOf(remaining);
        remaining -= stream_.avail_in;
      }
      const std::size_t used = output.size();
      output.resize(used + kChunk);
      stream_.next_out = reinterpret_cast<Bytef*>(output.data() + used);
      stream_.avail_out = static_cast<uInt>(kChunk);
      status = inflate(&stream_, Z_NO_FLUSH);
      const bool outputFull = stream_.avail_out == 0;
      output.resize(used + kChunk - stream_.avail_out);
      if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
        throw DataError(std::string("Decompress: invalid DEFLATE data: ") +
                        (stream_.msg ? stream_.msg : "preset dictionary"));
      }
      if (status == Z_MEM_ERROR) throw std::bad_alloc();
      // All input taken in is not the end: inflate may still hold output for a full buffer.
      // Only a call that stopped short of filling the buffer was waiting for more input.
      const bool inputUsedUp = stream_.avail_in == 0 && remaining == 0;
      if (status != Z_STREAM_END && !outputFull && inputUsedUp) {
        throw DataError("Decompress: the DEFLATE stream ends too early");
      }
    }
    if (stream_.avail_in > 0 || remaining > 0) {
      throw DataError("Decompress: bytes after the end of the DEFLATE stream");
    }
    return output;
  }

 private:
  z_stream stream_{};
};

}  // namespace

std::string Compress(std::string_view uncompressedString) {
  const std::vector<uint8_t> deflated = Deflater().Run(uncompressedString);
  return Fenzo::base64::Encode(deflated);
}

std::string Decompress(std::string_view compressedString) {
  const auto bytes = Fenzo::base64::Decode(compressedString);
  if (!bytes) throw FormatError("Decompress: the text is not valid Base64");
  if (LooksWrapped(*bytes)) {
    throw DataError("Decompress: a zlib or gzip wrapped stream is not raw DEFLATE");
  }
  return platform::unicode::ToValidUtf8(Inflater().Run(*bytes));
}

}  // namespace ExtensionUtils
