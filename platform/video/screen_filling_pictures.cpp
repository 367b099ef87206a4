/*
 * Walks a scene's JSON from each root that has a Canvas and gathers the pictures of untinted
 * images. The walk enters a child only if it is stretched over its parent, so whatever it reaches
 * covers the canvas, and one unstretched object cuts off everything below it. Parents come before
 * their children in the result.
 */
#include "platform/video/screen_filling_pictures.h"

#include <algorithm>

#include "platform/color.h"

namespace platform::video {
namespace {

using nlohmann::json;

bool IsVector(const json& value, std::initializer_list<float> expected) {
  if (!value.is_array() || value.size() != expected.size()) return false;
  auto want = expected.begin();
  for (const json& component : value) {
    // Equal sizes, checked above, keep `want` from running past its end. The comparison is exact,
    // so 0.999 is not 1.
    if (!component.is_number() || component.get<float>() != *want++) return false;
  }
  return true;
}

// Missing means the default, which for these keys is what stretching wants.
bool IsOrMissing(const json& object, const char* key, std::initializer_list<float> expected) {
  return !object.contains(key) || IsVector(object[key], expected);
}

const json* ComponentOfType(const json& object, std::string_view type) {
  const auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return nullptr;
  for (const json& component : *it) {
    if (component.is_object() && component.value("type", "") == type) return &component;
  }
  return nullptr;
}

bool StretchedOverParent(const json& object) {
  const auto rect = object.find("rect");
  if (rect == object.end() || !rect->is_object()) return false;
  // Missing anchors become null and fail, while a missing size or pos passes. The mere presence of
  // scale or rotation rules the object out, even with a neutral value.
  return IsVector(rect->value("anchorMin", json()), {0, 0}) &&
         IsVector(rect->value("anchorMax", json()), {1, 1}) && IsOrMissing(*rect, "size", {0, 0}) &&
         IsOrMissing(*rect, "pos", {0, 0}) && !object.contains("scale") &&
         !object.contains("rotation") && !ComponentOfType(object, "SafeAreaPadding");
}

bool Untinted(const json& fields) {
  const auto color = fields.find("color");
  if (color == fields.end()) return true;
  const std::string text = color->is_object() ? color->value("color", "") : "";
  return ParseHexColor(text) == Color{};  // opaque white
}

void Collect(const json& object, std::vector<std::string>& pictures) {
  // An object without a usable Image is still walked through, since its children may fill the
  // screen.
  if (const json* image = ComponentOfType(object, "Image")) {
    const json fields = image->value("fields", json::object());
    const json sprite = fields.value("sprite", json());
    if (sprite.is_object() && sprite.contains("asset") && sprite["asset"].is_string() &&
        Untinted(fields)) {
      const std::string name = sprite["asset"].get<std::string>();
      if (std::find(pictures.begin(), pictures.end(), name) == pictures.end()) {
        pictures.push_back(name);
      }
    }
  }
  const auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return;
  for (const json& child : *children) {
    if (child.is_object() && StretchedOverParent(child)) Collect(child, pictures);
  }
}

}  // namespace

std::vector<std::string> ScreenFillingPictures(const json& scene) {
  std::vector<std::string> pictures;
  const auto roots = scene.find("objects");
  // Searching a value that is not an object yields its end, so a null or unparsable scene gives an
  // empty list.
  if (!scene.is_object() || roots == scene.end() || !roots->is_array()) return pictures;
  for (const json& root : *roots) {
    if (root.is_object() && ComponentOfType(root, "Canvas")) Collect(root, pictures);
  }
  return pictures;
}

}  // namespace platform::video
