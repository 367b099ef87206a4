#pragma once
// The pictures a scene stretches over the whole screen (a splash's backdrop, a table's felt):
// on a start with no rasters kept from an earlier one, they are the largest pictures its first
// frame draws, and their pixel size is the screen's, known before the scene is laid out. Shown
// or hidden alike: a scene's own code decides what it shows first. Inside the display only.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::video {

// The pictures (asset names, each once) of untinted images whose rectangle is their canvas's
// whole rectangle: every object from the canvas root down stretched over its parent, with no
// offset, scale, turn or padding for the screen's cut-outs.
std::vector<std::string> ScreenFillingPictures(const nlohmann::json& scene);

}  // namespace platform::video
