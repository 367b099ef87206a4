/*
 * Checks text compression in both directions. Going out, the result of Compress is read back by
 * Decompress and also by a separate Base64 decoder followed by zlib's raw inflate, which proves
 * the format and not just that the two halves agree. Coming in, wrapped or damaged streams are
 * turned into text by Base64Of, and Decompress must refuse them. The error type tells the layers
 * apart: FormatError for text that is not Base64, DataError for good Base64 around a bad stream.
 * The Base64 codec is tested alone at the end.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/base64.h"
#include "util/extension_utils.h"

namespace {

namespace eu = ExtensionUtils;

// Independent reference decoders, written the plain textbook way, to check the format from
// the outside rather than with the code under test.
std::vector<uint8_t> ReferenceBase64Decode(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const auto value = alphabet.find(c);
    if (value == std::string::npos) throw std::invalid_argument("not Base64");
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // Six new bits never complete more than one byte, so one test is enough. For "Zg", Z is 25 and
    // g is 32: the buffer holds 1632 in 12 bits, and shifting out the lower 4 leaves 102, the
    // letter f.
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  return bytes;
}

std::string RawInflate(const std::vector<uint8_t>& bytes) {
  z_stream stream{};
  // Negative window bits mean a bare DEFLATE stream, with no header and no checksum.
  if (inflateInit2(&stream, -15) != Z_OK) throw std::runtime_error("inflateInit2");
  // All output goes into this one buffer of 1 MiB; a longer text would not reach Z_STREAM_END and
  // would throw. LongText stays below it with at most 240,000 bytes.
  std::string out(1 << 20, '\0');
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Freed before the status is judged, so the throw does not leak zlib's state.
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("raw inflate did not finish");
  return out;
}

std::string Base64Of(const std::vector<uint8_t>& bytes) {
  return Fenzo::base64::Encode(bytes);
}

// A wrapped DEFLATE stream: windowBits 15 gives the zlib wrapper, 31 the gzip one.
std::vector<uint8_t> WrappedDeflate(const std::string& text, int level, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string LongText() {
  // Varied enough that the stream spans several internal buffers.
  std::string text;
  for (int i = 0; i < 40000; ++i) text += std::to_string(i * 7919 % 10007) + (i % 3 ? " " : "\n");
  return text;
}

const std::string kSamples[] = {
    "",
    "Hello, World! The quick brown fox jumps over the lazy dog.",
    "Caf\u00e9 \u65e5\u672c \U0001F600\U0001D11E\U00010348 outside the BMP",
    LongText(),
};

class CompressedTextTest : public testing::TestWithParam<std::string> {};

TEST_P(CompressedTextTest, RoundTrips) {
  EXPECT_EQ(eu::Decompress(eu::Compress(GetParam())), GetParam());
}

TEST_P(CompressedTextTest, IsBase64OfRawDeflate) {
  const std::string compressed = eu::Compress(GetParam());
  EXPECT_EQ(compressed.size() % 4, 0u);
  EXPECT_EQ(compressed.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(RawInflate(ReferenceBase64Decode(compressed)), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Texts, CompressedTextTest, testing::ValuesIn(kSamples));

// A repetitive text compresses to a few hundred bytes, so all of it is taken in long before
// its output is written; at some lengths the input runs out exactly as an output buffer
// fills. Every length up to several buffers long must still come back whole.
TEST(CompressedTextTest, RepetitiveTextRoundTripsAtEveryLength) {
  // Steps of 97 give 722 lengths from 0 to 69,937, at shifting distances from any power-of-two
  // buffer end.
  for (std::size_t length = 0; length < 70000; length += 97) {
    const std::string text(length, 'x');
    ASSERT_EQ(eu::Decompress(eu::Compress(text)), text) << "length " << length;
  }
}

TEST(CompressedTextTest, ZlibWrappedStreamIsRefused) {
  for (int level : {Z_DEFAULT_COMPRESSION, 0, 1, 6, 9}) {
    const std::string text = "wrapped text " + std::to_string(level);
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(text.size())));
    uLongf size = static_cast<uLongf>(out.size());
    ASSERT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), level),
              Z_OK);
    // Cut to the length compress2 wrote; unused bytes at the end would count as trailing data and
    // could cause the refusal in place of the wrapper.
    out.resize(size);
    EXPECT_THROW(eu::Decompress(Base64Of(out)), eu::DataError) << "level " << level;
  }
}

TEST(CompressedTextTest, GzipWrappedStreamIsRefused) {
  EXPECT_THROW(eu::Decompress(Base64Of(WrappedDeflate("gzip text", 6, 31))), eu::DataError);
}

TEST(CompressedTextTest, GarbageBase64IsRefused) {
  // "QUJD\n" and "Zm9v YmFy" would decode if white space were skipped, so these rows demand a
  // strict reader.
  for (const char* text :
       {"not base64!", "abc", "ab=c", "====", "QUJD\n", "Zm9v YmFy", "Zm9v\xc3\xa9"}) {
    EXPECT_THROW(eu::Decompress(text), eu::FormatError) << text;
  }
}

TEST(CompressedTextTest, BrokenDeflateIsRefused) {
  const std::vector<uint8_t> good = ReferenceBase64Decode(eu::Compress("some text to cut"));
  // A stream must end exactly where the data does: one byte short and one byte over are both
  // refused.
  const std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  const std::vector<std::vector<uint8_t>> broken = {
      {},      // nothing at all
      {0xFF},  // block type 3 does not exist
      truncated,
      trailing,
  };
  for (const auto& bytes : broken) {
    EXPECT_THROW(eu::Decompress(Base64Of(bytes)), eu::DataError) << Base64Of(bytes);
  }
}

TEST(CompressedTextTest, IllFormedUtf8ReadsAsReplacementCharacter) {
  // Split in two because \xffb would be read as a single hex escape.
  const std::string bytes =
      "a\xff"
      "b";
  EXPECT_EQ(eu::Decompress(eu::Compress(bytes)),
            "a\uFFFD"
            "b");
}

struct Base64Case {
  std::string bytes;
  std::string text;
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, MatchesTheStandardVectors) {
  const std::vector<uint8_t> bytes(GetParam().bytes.begin(), GetParam().bytes.end());
  EXPECT_EQ(Fenzo::base64::Encode(bytes), GetParam().text);
  EXPECT_EQ(Fenzo::base64::Decode(GetParam().text), bytes);
}

// One to six letters of foobar cover each padding length twice; the last row splits into the
// values 62, 63 and 60, and so brings in + and /, which the other rows lack.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64Test,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="},
                                         Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{"\xfb\xff", "+/8="}));

}  // namespace
