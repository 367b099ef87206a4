#pragma once
// The pictures a first start can make before its scene is laid out, read from the scene file:
// on a start with no rasters kept from an earlier one they are the largest part of its first
// frame. Shown or hidden alike: a scene's own code decides what it shows first. A guess that
// turns out wrong (the scene's code moved or rescaled a picture) costs only a raster nobody
// takes. Inside the display only.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::video {

// The pictures (asset names, each once) of untinted images whose rectangle is their canvas's
// whole rectangle: every object from the canvas root down stretched over its parent, with no
// offset, scale, turn or padding for the screen's cut-outs. Their pixel size is the screen's.
std::vector<std::string> ScreenFillingPictures(const nlohmann::json& scene);

// An untinted image of the topmost canvas (the one drawn over all others, a splash) whose size
// follows from the file alone: each object from the canvas root down is upright and unscaled,
// with no padding for the screen's cut-outs.
struct FixedSizePicture {
  std::string asset;
  // Where the image lies in its object's own space, in canvas units.
  glm::vec2 rectMin{0.0f};
  glm::vec2 rectMax{0.0f};
  bool preserveAspect = false;
  // Canvas units to pixels, as the canvas fits itself to the screen by its reference height.
  float scale = 1.0f;
};

// Those of `scene` over a screen of `screenPixels`; the screen-filling ones among them too.
std::vector<FixedSizePicture> TopCanvasPictures(const nlohmann::json& scene,
                                                glm::vec2 screenPixels);

}  // namespace platform::video
