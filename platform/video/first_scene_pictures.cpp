#include "platform/video/first_scene_pictures.h"

#include <algorithm>
#include <optional>

#include "platform/color.h"
#include "platform/ui/rect_layout.h"

namespace platform::video {
namespace {

using nlohmann::json;

bool IsVector(const json& value, std::initializer_list<float> expected) {
  if (!value.is_array() || value.size() != expected.size()) return false;
  auto want = expected.begin();
  for (const json& component : value) {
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

std::optional<glm::vec2> Vec2(const json& value) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    return std::nullopt;
  }
  return glm::vec2(value[0].get<float>(), value[1].get<float>());
}

// The object's rectangle as the scene loader reads it; nothing when it has none or one that
// cannot be read.
std::optional<ui::RectLayout> RectOf(const json& object) {
  const auto rect = object.find("rect");
  if (rect == object.end() || !rect->is_object()) return std::nullopt;
  ui::RectLayout layout;
  for (const auto& item : rect->items()) {
    glm::vec2* target = item.key() == "anchorMin"   ? &layout.anchorMin
                        : item.key() == "anchorMax" ? &layout.anchorMax
                        : item.key() == "pivot"     ? &layout.pivot
                        : item.key() == "pos"       ? &layout.anchoredPosition
                        : item.key() == "size"      ? &layout.sizeDelta
                                                    : nullptr;
    const auto value = Vec2(item.value());
    if (!target || !value) return std::nullopt;
    *target = *value;
  }
  return layout;
}

bool Upright(const json& object) {
  return !object.contains("scale") && !object.contains("rotation") &&
         !ComponentOfType(object, "SafeAreaPadding");
}

// The untinted picture of the object's image, if it has one.
std::optional<std::string> PictureOf(const json& object, bool& preserveAspect) {
  const json* image = ComponentOfType(object, "Image");
  if (!image) return std::nullopt;
  const json fields = image->value("fields", json::object());
  const json sprite = fields.value("sprite", json());
  if (!sprite.is_object() || !sprite.contains("asset") || !sprite["asset"].is_string() ||
      !Untinted(fields)) {
    return std::nullopt;
  }
  const json preserve = fields.value("preserveAspect", json(false));
  preserveAspect = preserve.is_boolean() && preserve.get<bool>();
  return sprite["asset"].get<std::string>();
}

// `parent`: the parent's rectangle in its own space, as the layout gives it.
void CollectSized(const json& object, const ui::Rect& parent, float scale,
                  std::vector<FixedSizePicture>& pictures) {
  const auto layout = RectOf(object);
  if (!layout || !Upright(object)) return;
  const ui::Rect rect = layout->LocalRect(layout->Size(parent));
  FixedSizePicture picture;
  if (auto asset = PictureOf(object, picture.preserveAspect)) {
    picture.asset = std::move(*asset);
    picture.rectMin = rect.min;
    picture.rectMax = rect.max;
    picture.scale = scale;
    pictures.push_back(std::move(picture));
  }
  const auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return;
  for (const json& child : *children) {
    if (child.is_object()) CollectSized(child, rect, scale, pictures);
  }
}

}  // namespace

std::vector<std::string> ScreenFillingPictures(const json& scene) {
  std::vector<std::string> pictures;
  const auto roots = scene.find("objects");
  if (!scene.is_object() || roots == scene.end() || !roots->is_array()) return pictures;
  for (const json& root : *roots) {
    if (root.is_object() && ComponentOfType(root, "Canvas")) Collect(root, pictures);
  }
  return pictures;
}

std::vector<FixedSizePicture> TopCanvasPictures(const json& scene, glm::vec2 screenPixels) {
  std::vector<FixedSizePicture> pictures;
  const auto roots = scene.find("objects");
  if (!scene.is_object() || roots == scene.end() || !roots->is_array()) return pictures;
  // Canvases draw by their sorting order, then in the file's order.
  const json* top = nullptr;
  const json* topCanvas = nullptr;
  for (const json& root : *roots) {
    const json* canvas = root.is_object() ? ComponentOfType(root, "Canvas") : nullptr;
    if (!canvas) continue;
    const json order = canvas->value("fields", json::object()).value("sortingOrder", json(0));
    const json topOrder =
        topCanvas ? topCanvas->value("fields", json::object()).value("sortingOrder", json(0))
                  : json();
    if (!order.is_number()) continue;
    if (!top || order.get<double>() >= topOrder.get<double>()) {
      top = &root;
      topCanvas = canvas;
    }
  }
  if (!top || !Upright(*top)) return pictures;
  // As the canvas fits itself: the scale matches the screen's height to the reference height.
  const auto reference =
      Vec2(topCanvas->value("fields", json::object()).value("referenceResolution", json()));
  const float height = reference ? reference->y : 1920.0f;
  const float scale = height > 0.0f && screenPixels.y > 0.0f ? screenPixels.y / height : 1.0f;
  ui::RectLayout rootLayout;
  rootLayout.sizeDelta = screenPixels / scale;
  const ui::Rect root = rootLayout.LocalRect(rootLayout.sizeDelta);
  const auto children = top->find("children");
  if (children == top->end() || !children->is_array()) return pictures;
  for (const json& child : *children) {
    if (child.is_object()) CollectSized(child, root, scale, pictures);
  }
  return pictures;
}

}  // namespace platform::video
