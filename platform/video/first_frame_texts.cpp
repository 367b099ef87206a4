/*
 * Keeps a list of text requests in a small line-based file and rasterises such a list before the
 * display asks for it. The writer and the reader are two halves of one format and share the same
 * checks, but differ in strictness: the writer skips an entry that fails them, while the reader
 * then gives up the whole list. Rendering ahead uses a FontCache created for the purpose, which
 * travels out with the rasters. Where there is no list, the fonts a scene names can be warmed in
 * the same kind of cache, with no rasters kept.
 */
#include "platform/video/first_frame_texts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/video/raster_file_cache.h"

namespace platform::video {
namespace {

constexpr const char* kTextsFile = "first-frame-texts.list";
constexpr const char* kTextsMagic = "FZTEXTS1";
// The writer drops what exceeds this, because the reader rejects a list with a 33rd request
// outright.
constexpr size_t kMostTexts = 32;
// In bytes before encoding, so a field may hold up to 8192 hexadecimal digits.
constexpr size_t kLongestText = 4096;

// Texts and font names may hold spaces and line breaks: written as hexadecimal bytes, "-" for
// none.
std::string Hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, so that a byte above 127 gives table indices from 0 to 15 rather than a negative
  // one: 0xC3 becomes "c3".
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// Undoes Hex, taking lower-case digits only. On false, `bytes` may hold the part decoded so far.
bool FromHex(const std::string& hex, std::string& bytes) {
  bytes.clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0 || hex.size() / 2 > kLongestText) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    // "41" gives 4 << 4 | 1 = 0x41, the letter A.
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

// Applied on both sides of the file. The overflow mode arrives there as a plain number, so its
// range is checked before anything acts on it.
bool Plausible(const KeptTextRequest& r) {
  const int overflow = static_cast<int>(r.overflow);
  return !r.text.empty() && !r.font.empty() && r.pixelSize > 0 && r.pixelSize <= 2048 &&
         r.minPixelSize > 0 && r.boxWidth >= 0 && r.boxHeight >= 0 && overflow >= 0 &&
         overflow <= static_cast<int>(ui::TextOverflow::Shrink) && r.horizontalAlign >= 0 &&
         r.horizontalAlign <= 2;
}

}  // namespace

KeptTextRequest KeptTextRequest::Of(const TextRequest& request) {
  // Filled by position: the order must follow the fields' declaration, and since several
  // neighbours are ints, a swap would still compile.
  return {std::string(request.text), request.font,     request.pixelSize,
          request.minPixelSize,      request.boxWidth, request.boxHeight,
          request.overflow,          request.wrap,     request.horizontalAlign};
}

// The result must not outlive this object, nor be used after its text changes.
TextRequest KeptTextRequest::Request() const {
  TextRequest request;
  request.text = text;
  request.font = font;
  request.pixelSize = pixelSize;
  request.minPixelSize = minPixelSize;
  request.boxWidth = boxWidth;
  request.boxHeight = boxHeight;
  request.overflow = overflow;
  request.wrap = wrap;
  request.horizontalAlign = horizontalAlign;
  return request;
}

FirstFrameTexts ReadFirstFrameTexts(const std::filesystem::path& folder) {
  std::ifstream in(folder / kTextsFile);
  FirstFrameTexts list;
  std::string line;
  std::string magic;
  // The header is taken as a line of its own, so a missing height cannot be filled from the first
  // request. A missing file ends here too, as an empty list.
  if (!std::getline(in, line) ||
      !(std::istringstream(line) >> magic >> list.windowWidth >> list.windowHeight) ||
      magic != kTextsMagic) {
    return {};
  }
  // One request a line, whole: anything else is not a list written here.
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string text, font, rest;
    KeptTextRequest r;
    int overflow = 0;
    int wrap = 0;
    // Reading `rest` succeeds only when a tenth field follows, which makes the line invalid.
    if (!(fields >> text >> font >> r.pixelSize >> r.minPixelSize >> r.boxWidth >> r.boxHeight >>
          overflow >> wrap >> r.horizontalAlign) ||
        fields >> rest) {
      return {};
    }
    r.overflow = static_cast<ui::TextOverflow>(overflow);
    r.wrap = wrap != 0;
    // Decoding has to come before Plausible, which looks at the decoded strings: a "-" passes
    // FromHex as empty and is refused there.
    if (!FromHex(text, r.text) || !FromHex(font, r.font) || !Plausible(r) ||
        list.requests.size() == kMostTexts) {
      return {};
    }
    list.requests.push_back(std::move(r));
  }
  return list;
}

void WriteFirstFrameTexts(const std::filesystem::path& folder, const FirstFrameTexts& list) {
  WriteWholeFile(folder / kTextsFile, std::ios::out, [&](std::ostream& out) {
    out << kTextsMagic << ' ' << list.windowWidth << ' ' << list.windowHeight << '\n';
    size_t count = 0;
    for (const KeptTextRequest& r : list.requests) {
      // The count is raised last, so only entries that passed the other tests use up a place.
      if (!Plausible(r) || r.text.size() > kLongestText || ++count > kMostTexts) continue;
      out << Hex(r.text) << ' ' << Hex(r.font) << ' ' << r.pixelSize << ' ' << r.minPixelSize << ' '
          << r.boxWidth << ' ' << r.boxHeight << ' ' << static_cast<int>(r.overflow) << ' '
          << (r.wrap ? 1 : 0) << ' ' << r.horizontalAlign << '\n';
    }
    return true;
  });
}

// Leaves `surface` null, so a second call hands over no picture.
TextRaster TextRasterAhead::Take() {
  return TextRaster{surface.release(), pixelSize, truncated};
}

TextsAhead WarmFontsAhead(const std::vector<std::string>& fonts) {
  TextsAhead ahead;
  ahead.fonts = std::make_unique<FontCache>();
  for (const std::string& font : fonts) {
    TextRequest sample;
    sample.text = "Ag Fenzo";
    sample.font = font;
    sample.pixelSize = 32;
    sample.boxWidth = 64;  // narrow: the sample wraps, as paragraphs do
    sample.boxHeight = 256;
    sample.wrap = true;
    // The raster itself is thrown away; what stays is the state of the font cache. SDL_FreeSurface
    // ignores null, so a font that gives no surface does not stop the others.
    SDL_FreeSurface(RenderText(*ahead.fonts, sample).surface);
  }
  return ahead;
}

std::vector<std::string> FontsNamedIn(const nlohmann::json& scene) {
  std::vector<std::string> fonts;
  auto note = [&](const std::string& font) {
    if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
  };
  // A lambda cannot name itself, so it is handed in as `self` to recurse.
  auto walk = [&](const nlohmann::json& object, auto& self) -> void {
    if (!object.is_object()) return;
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
      for (const nlohmann::json& component : *components) {
        if (!component.is_object() || component.value("type", "") != "TextLabel") continue;
        const nlohmann::json fields = component.value("fields", nlohmann::json::object());
        const auto font = fields.find("font");
        // A font that is absent or not a string counts as the default one.
        note(font != fields.end() && font->is_string() ? font->get<std::string>()
                                                       : std::string(ui::kDefaultFont));
      }
    }
    if (const auto children = object.find("children");
        children != object.end() && children->is_array()) {
      for (const nlohmann::json& child : *children) self(child, self);
    }
  };
  if (const auto roots = scene.find("objects");
      scene.is_object() && roots != scene.end() && roots->is_array()) {
    for (const nlohmann::json& root : *roots) walk(root, walk);
  }
  return fonts;
}

TextsAhead RenderTextsAhead(const std::vector<KeptTextRequest>& requests) {
  TextsAhead ahead;
  ahead.fonts = std::make_unique<FontCache>();
  for (const KeptTextRequest& request : requests) {
    TextRaster raster = RenderText(*ahead.fonts, request.Request());
    // A text that fails is left out, so the result can be shorter than `requests`; each entry
    // carries its own request for matching.
    if (!raster.surface) continue;
    // The unique_ptr takes over the surface here, until Take releases it.
    ahead.texts.push_back({request, {raster.surface, {}}, raster.pixelSize, raster.truncated});
  }
  return ahead;
}

}  // namespace platform::video
