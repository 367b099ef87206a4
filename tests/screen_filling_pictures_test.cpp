// Which pictures a scene stretches over the whole screen: those a first start makes while its
// window opens. A wrong "yes" costs a raster nobody takes; a wrong "no" only the head start.

#include "platform/video/screen_filling_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A rectangle that fills its parent exactly: anchors at opposite corners, no extra size, no
// offset. A key in extra replaces the whole value under that key, so each case departs from this
// in one respect.
json Stretched(json extra = json::object()) {
  json rect = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}, {"pos", {0, 0}}};
  rect.update(extra);
  return rect;
}

// The name serves as both the object's name and its sprite's asset, and the asset is what the
// tests expect back. Passing fields adds to the sprite, as with a colour.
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
  // The parent is switched off but stretched. The two variants below copy it and change one thing
  // each, so a different result can only come from that change.
  json under = {{"name", "Splash"},
                {"rect", Stretched()},
                {"active", false},
                {"children", {Picture("felt.svg", Stretched())}}};
  json offsetParent = under;
  offsetParent["rect"]["pos"] = {0, 10};
  json padded = under;
  // This component insets what lies under it, so a stretched child no longer reaches the screen's
  // edges.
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
  // A null rectangle and a scene that is an array must give an empty list here, without throwing.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::video::ScreenFillingPictures(c.scene), c.found) << c.what;
  }
}

TEST(ScreenFillingPicturesTest, EachPictureOnce) {
  json scene = SceneWith(Picture("felt.svg", Stretched()));
  // A second copy of the whole root names the same picture again, yet the result must list it
  // once.
  scene["objects"].push_back(scene["objects"][0]);
  EXPECT_EQ(platform::video::ScreenFillingPictures(scene), std::vector<std::string>{"felt.svg"});
}

}  // namespace
