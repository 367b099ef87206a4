// Which pictures a first start makes while its window opens, read from the scene file: those
// stretched over the whole screen, and those of the top canvas at the sizes the file gives
// them. A wrong "yes" costs a raster nobody takes; a wrong "no" only the head start.

#include "platform/video/first_scene_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// A rectangle that covers its parent exactly: anchored to both corners, with nothing added by size
// or position. Keys in extra replace these one by one, so a size of -20, 0 makes it 20 units
// narrower and leaves the rest alone.
json Stretched(json extra = json::object()) {
  json rect = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}, {"pos", {0, 0}}};
  rect.update(extra);
  return rect;
}

// A null rect is stored as null, which the cases use for an object without a rectangle.
json Picture(const std::string& name, json rect, json fields = json::object()) {
  fields["sprite"] = {{"asset", name}};
  return {
      {"name", name}, {"rect", rect}, {"components", {{{"type", "Image"}, {"fields", fields}}}}};
}

json SceneWith(json child, const char* rootType = "Canvas") {
  json root = {{"name", "Root"}, {"components", {{{"type", rootType}}}}, {"children", {child}}};
  return {{"objects", {root}}};
}

TEST(ScreenFillingPicturesTest, OnlyUntintedPicturesStretchedAllTheWayFromACanvas) {
  struct Case {
    const char* what;
    json scene;
    std::vector<std::string> found;
  };
  json inactive = Picture("felt.svg", Stretched());
  inactive["active"] = false;
  json under = {{"name", "Splash"},
                {"rect", Stretched()},
                {"active", false},
                {"children", {Picture("felt.svg", Stretched())}}};
  // Copies of the parent above, each with one thing changed. Moved by 10, or padded by a
  // component, the parent no longer counts as covering the screen, so neither does the picture
  // stretched inside it. Being inactive is no obstacle: the hidden picture and the one under a
  // hidden parent are both expected.
  json offsetParent = under;
  offsetParent["rect"]["pos"] = {0, 10};
  json padded = under;
  padded["components"] = {{{"type", "SafeAreaPadding"}}};
  const Case cases[] = {
      {"stretched", SceneWith(Picture("felt.svg", Stretched())), {"felt.svg"}},
      {"hidden by the file", SceneWith(inactive), {"felt.svg"}},
      {"under a stretched parent", SceneWith(under), {"felt.svg"}},
      {"under an offset parent", SceneWith(offsetParent), {}},
      {"under the cut-outs' padding", SceneWith(padded), {}},
      {"sized", SceneWith(Picture("felt.svg", Stretched({{"size", {-20, 0}}}))), {}},
      {"anchored at a corner",
       SceneWith(Picture("felt.svg", Stretched({{"anchorMax", {1, 0.5}}}))),
       {}},
      {"tinted",
       SceneWith(Picture("felt.svg", Stretched(), {{"color", {{"color", "#808080"}}}})),
       {}},
      {"white",
       SceneWith(Picture("felt.svg", Stretched(), {{"color", {{"color", "#ffffff"}}}})),
       {"felt.svg"}},
      {"not under a canvas", SceneWith(Picture("felt.svg", Stretched()), "UiCamera"), {}},
      {"no rectangle", SceneWith(Picture("felt.svg", nullptr)), {}},
      {"not a scene", json::array(), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::video::ScreenFillingPictures(c.scene), c.found) << c.what;
  }
}

TEST(ScreenFillingPicturesTest, EachPictureOnce) {
  json scene = SceneWith(Picture("felt.svg", Stretched()));
  scene["objects"].push_back(scene["objects"][0]);
  EXPECT_EQ(platform::video::ScreenFillingPictures(scene), std::vector<std::string>{"felt.svg"});
}

json CanvasRoot(const char* name, int sortingOrder, std::vector<json> children) {
  json canvas = {{"type", "Canvas"},
                 {"fields", {{"referenceResolution", {480, 800}}, {"sortingOrder", sortingOrder}}}};
  return {{"name", name}, {"components", {canvas}}, {"children", children}};
}

// Gives no anchors unless extra does, and a position of 5, 7 that must not show in the sizes
// found.
json Sized(std::initializer_list<float> size, json extra = json::object()) {
  json rect = {{"pos", {5, 7}}, {"size", json(size)}};
  rect.update(extra);
  return rect;
}

// Asset, pixel size of its rectangle (to the nearest pixel), whether it keeps its aspect.
using Found = std::vector<std::tuple<std::string, glm::ivec2, bool>>;

// Rectangles come back in reference units and the scale turns them into pixels. Rounding to whole
// pixels keeps a small float error from failing a case.
Found TopPictures(const json& scene, glm::vec2 screen) {
  Found found;
  for (const auto& picture : platform::video::TopCanvasPictures(scene, screen)) {
    const glm::vec2 pixels = (picture.rectMax - picture.rectMin) * picture.scale;
    found.emplace_back(picture.asset, glm::ivec2(std::lround(pixels.x), std::lround(pixels.y)),
                       picture.preserveAspect);
  }
  return found;
}

// The top canvas is fitted to a 960-pixel-high screen from its 800 reference units: 1.2 pixels
// to the unit.
TEST(TopCanvasPicturesTest, TheTopCanvasPicturesAtTheSizesTheFileGivesThem) {
  struct Case {
    const char* what;
    json children;  // of the top canvas
    Found found;
  };
  // The icon is anchored to its parent's corners, so its size is added to the parent's: 200 - 20
  // by 100 - 40 is 180 by 60 units, which at 1.2 pixels each is 216 by 72.
  json nested = Picture("frame.svg", Sized({200, 100}));
  nested["children"] = {
      Picture("icon.svg", Sized({-20, -40}, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}))};
  json kept = Picture("emblem.svg", Sized({100, 50}), {{"preserveAspect", true}});
  // A scaled or turned picture is left out together with its child, though the icon itself is
  // plain. The turned one is a copy with the scale erased, so that the rotation alone decides.
  json scaled = Picture("frame.svg", Sized({200, 100}));
  scaled["scale"] = {2, 2, 1};
  scaled["children"] = {Picture("icon.svg", Sized({10, 10}))};
  json turned = scaled;
  turned.erase("scale");
  turned["rotation"] = {0, 0, 10};
  json padded = Picture("frame.svg", Sized({200, 100}));
  padded["components"].push_back({{"type", "SafeAreaPadding"}});
  // The glow is 100 by 200 units, so 120 by 240 pixels; the felt fills the canvas and so the whole
  // 540 by 960 screen. An empty rectangle still has a size, 120 pixels or 100 units each way,
  // while a null one leaves the picture out.
  const Case cases[] = {
      {"fixed and stretched",
       {Picture("glow.svg", Sized({100, 200})), Picture("felt.svg", Stretched())},
       {{"glow.svg", {120, 240}, false}, {"felt.svg", {540, 960}, false}}},
      {"inside a parent's rectangle",
       {nested},
       {{"frame.svg", {240, 120}, false}, {"icon.svg", {216, 72}, false}}},
      {"keeping its aspect", {kept}, {{"emblem.svg", {120, 60}, true}}},
      {"default size", {Picture("dot.svg", json::object())}, {{"dot.svg", {120, 120}, false}}},
      {"scaled", {scaled}, {}},
      {"turned", {turned}, {}},
      {"padded for the cut-outs", {padded}, {}},
      {"tinted", {Picture("glow.svg", Sized({10, 10}), {{"color", {{"color", "#808080"}}}})}, {}},
      {"no rectangle", {Picture("glow.svg", nullptr)}, {}},
  };
  for (const Case& c : cases) {
    // The lower canvas carries a picture of its own in each case. Were it read as well, home.svg
    // would turn up among the found and fail even the cases that expect nothing.
    json scene = {{"objects",
                   {CanvasRoot("Home", 0, {Picture("home.svg", Sized({10, 10}))}),
                    CanvasRoot("Splash", 3, c.children)}}};
    EXPECT_EQ(TopPictures(scene, {540, 960}), c.found) << c.what;
  }
}

TEST(TopCanvasPicturesTest, TheTopCanvasIsTheLastOfTheHighestSortingOrder) {
  auto scene = [](std::vector<std::pair<int, const char*>> canvases) {
    json objects = json::array();
    for (auto [order, asset] : canvases) {
      objects.push_back(CanvasRoot(asset, order, {Picture(asset, Sized({10, 10}))}));
    }
    return json{{"objects", objects}};
  };
  auto top = [](const json& scene) {
    const auto found = platform::video::TopCanvasPictures(scene, {540, 960});
    // Gives the one picture's name, or "(" and the count when there is not exactly one, so the
    // case without canvases expects "(0" and a failure shows how many were found.
    return found.size() == 1 ? found[0].asset : std::string("(") + std::to_string(found.size());
  };
  // Order 3 wins although it comes first in the file; at equal orders the later canvas wins.
  EXPECT_EQ(top(scene({{3, "a.svg"}, {1, "b.svg"}})), "a.svg");
  EXPECT_EQ(top(scene({{1, "a.svg"}, {1, "b.svg"}})), "b.svg");
  EXPECT_EQ(top(scene({})), "(0");
}

}  // namespace
