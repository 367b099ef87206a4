#include "platform/ui/svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace platform::ui {
namespace {

struct Range {
  size_t begin = 0;
  size_t end = 0;
  std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

// The picture's root <svg> element, read by an XML parser working in place on a copy of the
// text: attribute values are left as written (no entity or white-space rewriting) and point
// into the copy, so their offsets are offsets in the picture's text. Comments, processing
// instructions and the document type are skipped, not kept.
class RootElement {
 public:
  explicit RootElement(std::string_view svg) : text_(svg) {
    if (!document_.load_buffer_inplace(text_.data(), text_.size(), pugi::parse_minimal,
                                       pugi::encoding_utf8)) {
      return;
    }
    pugi::xml_node root = document_.document_element();
    if (std::string_view(root.name()) == "svg") root_ = root;
  }
  RootElement(const RootElement&) = delete;
  RootElement& operator=(const RootElement&) = delete;

  // False when the text is not well-formed XML or its root is not <svg>.
  explicit operator bool() const { return !root_.empty(); }

  // Where an attribute's value stands in the picture's text.
  std::optional<Range> Attribute(const char* name) const {
    pugi::xml_attribute attribute = root_.attribute(name);
    if (!attribute) return std::nullopt;
    return ValueRange(attribute);
  }

  // Just after the closing quote of the root element's last attribute: where one more goes.
  std::optional<size_t> AfterLastAttribute() const {
    pugi::xml_attribute last = root_.last_attribute();
    if (!last) return std::nullopt;
    return ValueRange(last).end + 1;
  }

 private:
  Range ValueRange(pugi::xml_attribute attribute) const {
    const char* value = attribute.value();
    const auto begin = static_cast<size_t>(value - text_.data());
    return Range{begin, begin + std::strlen(value)};
  }

  std::string text_;  // the parser's buffer, written into while parsing
  pugi::xml_document document_;
  pugi::xml_node root_;
};

// The whole text read as `count` numbers separated by XML white space or commas; the unit "px" is
// allowed after a lone number.
std::optional<std::vector<double>> Numbers(std::string_view text, size_t count) {
  std::string copy(text);
  std::vector<double> numbers;
  const char* at = copy.c_str();
  while (*at) {
    while (*at && std::strchr(" \t\r\n,", *at)) ++at;
    if (!*at) break;
    char* rest = nullptr;
    double value = std::strtod(at, &rest);
    if (rest == at || !std::isfinite(value)) return std::nullopt;
    numbers.push_back(value);
    at = rest;
    if (count == 1 && std::string_view(at) == "px") break;
  }
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

std::optional<double> PositiveNumber(std::string_view svg, std::optional<Range> value) {
  if (!value) return std::nullopt;
  auto number = Numbers(value->In(svg), 1);
  if (!number || !((*number)[0] > 0)) return std::nullopt;
  return (*number)[0];
}

std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

std::optional<glm::vec2> SvgDeclaredSize(std::string_view svg) {
  RootElement root(svg);
  if (!root) return std::nullopt;
  auto width = PositiveNumber(svg, root.Attribute("width"));
  auto height = PositiveNumber(svg, root.Attribute("height"));
  if (!width || !height) return std::nullopt;
  return glm::vec2(static_cast<float>(*width), static_cast<float>(*height));
}

float SvgRasterScale(std::string_view svg) {
  RootElement root(svg);
  if (!root) return 1.0f;
  auto scale = PositiveNumber(svg, root.Attribute("data-raster-scale"));
  if (!scale) return 1.0f;
  return std::clamp(static_cast<float>(*scale), 0.125f, 1.0f);
}

std::optional<std::string> SvgBand(std::string_view svg, float top, float height) {
  RootElement root(svg);
  if (!root) return std::nullopt;
  auto heightAt = root.Attribute("height");
  auto width = PositiveNumber(svg, root.Attribute("width"));
  auto ownHeight = PositiveNumber(svg, heightAt);
  if (!width || !ownHeight) return std::nullopt;
  std::vector<double> view = {0, 0, *width, *ownHeight};
  auto viewAt = root.Attribute("viewBox");
  if (viewAt) {
    auto numbers = Numbers(viewAt->In(svg), 4);
    if (!numbers || !((*numbers)[2] > 0) || !((*numbers)[3] > 0)) return std::nullopt;
    view = *numbers;
  }
  // Rows of the picture's own units map onto rows of the view box in proportion.
  const double viewPerUnit = view[3] / *ownHeight;
  const std::string bandView = Format(view[0]) + " " + Format(view[1] + top * viewPerUnit) + " " +
                               Format(view[2]) + " " + Format(height * viewPerUnit);

  // Only attribute values change, and a missing view box goes after the last attribute; the
  // rest of the text stays as written. Replaced from the last place in the text to the first,
  // so that earlier offsets hold.
  struct Replacement {
    Range at;
    std::string text;
  };
  std::vector<Replacement> replacements = {{*heightAt, Format(height)}};
  if (viewAt) {
    replacements.push_back({*viewAt, bandView});
  } else {
    const size_t end = *root.AfterLastAttribute();
    replacements.push_back({{end, end}, " viewBox=\"" + bandView + "\""});
  }
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.at.begin > b.at.begin; });
  std::string band(svg);
  for (const Replacement& r : replacements) {
    band.replace(r.at.begin, r.at.end - r.at.begin, r.text);
  }
  return band;
}

}  // namespace platform::ui
