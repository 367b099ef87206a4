/*
 * Reads a scene's JSON to predict which pictures its first frame needs, without building the
 * scene. One walk starts at each root canvas and follows children stretched over their parent, so
 * that it knows the size without computing it. The other picks the topmost root canvas, works out
 * its rectangle in canvas units and passes each object's rectangle down as the parent of the next.
 * In both, a child that fails the walk's test takes its whole subtree with it, since nothing below
 * it can be sized from the file.
 */
#include "platform/video/first_scene_pictures.h"

#include <algorithm>
#include <optional>

#include "platform/color.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"

namespace platform::video {
namespace {

using nlohmann::json;

bool IsVector(const json& value, std::initializer_list<float> expected) {
  // Equal lengths keep `want` from running past the end. Exact comparison is fine for the 0 and 1
  // asked for here, which floats hold exactly.
  if (!value.is_array() || value.size() != expected.size()) return false;
  auto want = expected.begin();
  for (const json& component : value) {
    if (!component.is_number() || component.get<float>() != *want++) return false;
  }
  return true;
}

// Missing means the default, which for these keys is what stretching wants.
bool IsOrMissing(const json& object, const char* key, std::initializer_list<float> expected) {
  // The contains test must come first: indexing a const json with a missing key is undefined.
  return !object.contains(key) || IsVector(object[key], expected);
}

// Gives the first match, as a pointer into `object`, valid only while that JSON stays unchanged.
const json* ComponentOfType(const json& object, std::string_view type) {
  const auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return nullptr;
  for (const json& component : *it) {
    if (component.is_object() && component.value("type", "") == type) return &component;
  }
  return nullptr;
}

// No scale, turn or padding for the screen's cut-outs.
bool Upright(const json& object) {
  // The mere presence of a key counts: even a scale of [1, 1] makes the object not upright.
  return !object.contains("scale") && !object.contains("rotation") &&
         !ComponentOfType(object, "SafeAreaPadding");
}

bool StretchedOverParent(const json& object) {
  const auto rect = object.find("rect");
  if (rect == object.end() || !rect->is_object()) return false;
  // Unlike size and pos, the anchors must be written out: a missing one becomes null, which
  // IsVector refuses.
  return IsVector(rect->value("anchorMin", json()), {0, 0}) &&
         IsVector(rect->value("anchorMax", json()), {1, 1}) && IsOrMissing(*rect, "size", {0, 0}) &&
         IsOrMissing(*rect, "pos", {0, 0}) && Upright(object);
}

bool Untinted(const json& fields) {
  const auto color = fields.find("color");
  if (color == fields.end()) return true;
  const std::string text = color->is_object() ? color->value("color", "") : "";
  return ParseHexColor(text) == Color{};  // opaque white
}

// The untinted picture of the object's image, if it has one.
std::optional<std::string> PictureOf(const json& object, bool& preserveAspect) {
  // `preserveAspect` is written only when a name is returned; otherwise it keeps the caller's
  // value.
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

// Expects an object already known to fill its canvas. One without a picture is still walked
// through, as a plain container may hold a stretched image.
void Collect(const json& object, std::vector<std::string>& pictures) {
  bool preserveAspect = false;
  if (auto name = PictureOf(object, preserveAspect);
      name && std::find(pictures.begin(), pictures.end(), *name) == pictures.end()) {
    pictures.push_back(std::move(*name));
  }
  const auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return;
  for (const json& child : *children) {
    // Stretched over a parent that fills the canvas means filling it too, so this one test per
    // level is enough.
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
    glm::vec2* target = layout.FieldNamed(item.key());
    const auto value = Vec2(item.value());
    // One unknown key or unreadable value voids the whole rectangle, as a size worked out from the
    // rest could be wrong. Fields not mentioned keep the layout's defaults.
    if (!target || !value) return std::nullopt;
    *target = *value;
  }
  return layout;
}

// `parent`: the parent's rectangle in its own space, as the layout gives it.
void CollectSized(const json& object, const ui::Rect& parent, float scale,
                  std::vector<FixedSizePicture>& pictures) {
  // Without a known rectangle the children cannot be measured either, so the walk ends here.
  const auto layout = RectOf(object);
  if (!layout || !Upright(object)) return;
  const ui::Rect rect = layout->LocalRect(layout->Size(parent));
  FixedSizePicture picture;
  // Duplicates are kept, unlike in Collect: the same asset may appear at two sizes, each needing
  // its own raster.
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
    // Children are measured against this object's rectangle, whether or not it had a picture.
    if (child.is_object()) CollectSized(child, rect, scale, pictures);
  }
}

}  // namespace

std::vector<std::string> ScreenFillingPictures(const json& scene) {
  std::vector<std::string> pictures;
  const auto roots = scene.find("objects");
  if (!scene.is_object() || roots == scene.end() || !roots->is_array()) return pictures;
  for (const json& root : *roots) {
    // All canvases share one list, so a picture used under two of them is named once.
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
  json topFields;
  double topOrder = 0.0;
  for (const json& root : *roots) {
    const json* canvas = root.is_object() ? ComponentOfType(root, "Canvas") : nullptr;
    if (!canvas) continue;
    json fields = canvas->value("fields", json::object());
    const json order = fields.value("sortingOrder", json(0));
    if (!order.is_number()) continue;
    // On a tie the later canvas wins, as it is drawn over the earlier: orders 0, 5, 5 pick the
    // third. Testing `top` first lets a lone canvas of order -1 win over the initial 0.
    if (!top || order.get<double>() >= topOrder) {
      top = &root;
      // `order` is a copy, so it can still be read once `fields` is moved away.
      topFields = std::move(fields);
      topOrder = order.get<double>();
    }
  }
  // There is no falling back to the next canvas: that one would not be the topmost.
  if (!top || !Upright(*top)) return pictures;
  // As the canvas fits itself to the screen.
  const auto reference = Vec2(topFields.value("referenceResolution", json()));
  // Only the height of the reference resolution enters the scale; an unreadable one gives way to
  // the default.
  const float scale = ui::Canvas::ScaleFactorFor(
      reference ? reference->y : ui::Canvas::kDefaultReferenceResolution.y, screenPixels);
  ui::RectLayout rootLayout;
  // The screen in canvas units: 1920 x 1080 pixels at a scale of 1.5 make 1280 x 720. Every size
  // below derives from this, and `scale` turns it back into pixels.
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
