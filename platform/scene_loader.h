#pragma once
// Builds the objects of a scene from its JSON text:
//
//   {"objects": [{"name": "Match", "active": true, "tag": "", "layer": 0,
//                 "components": [{"type": "FenzoGame", "enabled": true, "fields": {...}}],
//                 "children": [...]}]}
//
// References name objects by their path from the scene root ("Table/LocalSeat"). The whole
// scene is checked before anything runs: an unknown type, an unknown field, an unresolved
// reference or a value of the wrong kind refuses it with a SceneError naming the file, the
// object and the field. The objects come back inert; the engine brings them to life.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/component_registry.h"
#include "platform/scene_object.h"

namespace platform {

// Assets already loaded, shared by every scene of the run.
class AssetCache {
 public:
  std::shared_ptr<const void> Find(std::type_index type, const std::string& name) const;
  void Store(std::type_index type, const std::string& name, std::shared_ptr<const void> asset);
  void Clear() { assets_.clear(); }

 private:
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
};

std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& fileName,
                                                     const std::string& text,
                                                     const ComponentRegistry& registry,
                                                     AssetCache& assets);

// The same in two steps, for text that is built from many times (templates): the text parsed
// and the files it names checked, once; then objects built from it, as often as needed.
nlohmann::json ParseScene(const std::string& fileName, const std::string& text);
std::vector<std::shared_ptr<SceneObject>> BuildParsedScene(const std::string& fileName,
                                                           const nlohmann::json& scene,
                                                           const ComponentRegistry& registry,
                                                           AssetCache& assets);

}  // namespace platform
