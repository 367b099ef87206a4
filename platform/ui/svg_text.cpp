#include "platform/ui/svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::ui {
namespace {

struct Range {
  size_t begin = 0;
  size_t end = 0;
  std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

// The root element's text, from "<svg" to just before its '>'.
std::optional<Range> RootElement(std::string_view svg) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  return Range{start, end};
}

// Where an attribute's value stands within the root element's text.
std::optional<Range> FindAttribute(std::string_view root, std::string_view name) {
  std::string key = " " + std::string(name) + "=\"";
  size_t at = root.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  size_t begin = at + key.size();
  size_t end = root.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return Range{begin, end};
}

// The whole text read as `count` numbers separated by spaces or commas; the unit "px" is
// allowed after a lone number.
std::optional<std::vector<double>> Numbers(std::string_view text, size_t count) {
  std::string copy(text);
  std::vector<double> numbers;
  const char* at = copy.c_str();
  while (*at) {
    while (*at == ' ' || *at == ',') ++at;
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

std::optional<double> PositiveNumber(std::string_view root, std::optional<Range> value) {
  if (!value) return std::nullopt;
  auto number = Numbers(value->In(root), 1);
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
  auto element = RootElement(svg);
  if (!element) return std::nullopt;
  std::string_view root = element->In(svg);
  auto width = PositiveNumber(root, FindAttribute(root, "width"));
  auto height = PositiveNumber(root, FindAttribute(root, "height"));
  if (!width || !height) return std::nullopt;
  return glm::vec2(static_cast<float>(*width), static_cast<float>(*height));
}

std::optional<std::string> SvgBand(std::string_view svg, float top, float height) {
  auto element = RootElement(svg);
  if (!element) return std::nullopt;
  std::string_view root = element->In(svg);
  auto heightAt = FindAttribute(root, "height");
  auto width = PositiveNumber(root, FindAttribute(root, "width"));
  auto ownHeight = PositiveNumber(root, heightAt);
  if (!width || !ownHeight) return std::nullopt;
  std::vector<double> view = {0, 0, *width, *ownHeight};
  auto viewAt = FindAttribute(root, "viewBox");
  if (viewAt) {
    auto numbers = Numbers(viewAt->In(root), 4);
    if (!numbers || !((*numbers)[2] > 0) || !((*numbers)[3] > 0)) return std::nullopt;
    view = *numbers;
  }
  // Rows of the picture's own units map onto rows of the view box in proportion.
  const double viewPerUnit = view[3] / *ownHeight;
  const std::string bandView = Format(view[0]) + " " + Format(view[1] + top * viewPerUnit) + " " +
                               Format(view[2]) + " " + Format(height * viewPerUnit);

  // Replaced from the last attribute in the text to the first, so that earlier offsets hold.
  struct Replacement {
    Range at;
    std::string text;
  };
  std::vector<Replacement> replacements = {{*heightAt, Format(height)}};
  if (viewAt) replacements.push_back({*viewAt, bandView});
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.at.begin > b.at.begin; });
  std::string band(root);
  for (const Replacement& r : replacements) {
    band.replace(r.at.begin, r.at.end - r.at.begin, r.text);
  }
  if (!viewAt) band += " viewBox=\"" + bandView + "\"";
  return std::string(svg.substr(0, element->begin)) + band + std::string(svg.substr(element->end));
}

}  // namespace platform::ui
