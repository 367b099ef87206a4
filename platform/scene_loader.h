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
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/component_registry.h"
#include "platform/scene_object.h"

namespace platform {

// Assets already loaded, shared by every scene of the run, by type and by where their files
// came from: the asset root and the name under it.
class AssetCache {
 public:
  std::shared_ptr<const void> Find(std::type_index type, const std::string& root,
                                   const std::string& name) const;
  void Store(std::type_index type, const std::string& root, const std::string& name,
             std::shared_ptr<const void> asset);
  void Clear() { assets_.clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::string root;
    std::shared_ptr<const void> asset;
  };
  // By name first, hashed alone: a table looks its pictures up thousands of times, and nearly
  // all of them come from the one root.
  std::unordered_map<std::string, std::vector<Entry>> assets_;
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

// What building a scene takes from its text, read and checked once: its objects, their keys
// and component types, and each field's value read for the field it goes to. Building from it
// refuses a scene exactly as building from the text does, at the same point.
struct FieldPlan {
  const FieldInfo* field;  // nullptr: the type has no such field
  std::string key;
  FieldSetter set;  // the value, read once
};
struct ComponentPlan {
  const ComponentType* type = nullptr;
  std::optional<bool> enabled;
  std::string missingRequired;  // the first required field left out, if any
  std::vector<FieldPlan> fields;
};
struct ObjectPlan {
  std::string name;
  std::string path;  // from the scene root
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
  std::optional<ui::RectLayout> rect;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
};
struct SceneRecipe {
  std::vector<ObjectPlan> roots;
  std::string missingType;  // a type the registry requires in this file that it lacks
  size_t objectCount = 0;   // in all, children included
  size_t componentCount = 0;
  size_t arenaBytes = 0;  // what its objects and components take from a build's arena
  // Each object's path, with its place among the objects in the order they are built (each
  // before its children): what a reference spelt as the path resolves to in every copy.
  std::unordered_map<std::string, size_t> objectIndex;
};

// Throws SceneError as building would, for a fault of the scene's structure.
std::shared_ptr<const SceneRecipe> DigestScene(const std::string& fileName,
                                               const nlohmann::json& scene,
                                               const ComponentRegistry& registry);
// The recipe holds pointers into the registry it was digested with, which must still be
// unchanged (ComponentRegistry::Stamp).
std::vector<std::shared_ptr<SceneObject>> BuildFromRecipe(const std::string& fileName,
                                                          const SceneRecipe& recipe,
                                                          AssetCache& assets);

// Parsed scene text with its recipe for the registry last asked about.
class DigestedScene {
 public:
  explicit DigestedScene(nlohmann::json scene) : scene_(std::move(scene)) {}
  const nlohmann::json& json() const { return scene_; }
  const SceneRecipe& RecipeFor(const std::string& fileName,
                               const ComponentRegistry& registry) const;

 private:
  nlohmann::json scene_;
  mutable std::shared_ptr<const SceneRecipe> recipe_;
  mutable const ComponentRegistry* registry_ = nullptr;
  mutable uint64_t stamp_ = 0;
};

}  // namespace platform
