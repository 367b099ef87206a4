#include "platform/scene_loader.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/assets.h"
#include "platform/game_files.h"

namespace platform {

namespace detail {

const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unknown value";
  }
}

void WrongKind(const char* expected, const nlohmann::json& value) {
  throw FieldError(std::string("expected ") + expected + ", found " + KindName(value));
}

std::string ReferencePath(const nlohmann::json& value) {
  if (!value.is_object() || value.size() != 1 || !value.contains("ref") ||
      !value["ref"].is_string()) {
    WrongKind("a reference {\"ref\": \"path\"}", value);
  }
  return value["ref"].get<std::string>();
}

Color ParseColor(const nlohmann::json& value) {
  if (!value.is_object() || value.size() != 1 || !value.contains("color") ||
      !value["color"].is_string()) {
    WrongKind("a colour {\"color\": \"#rrggbbaa\"}", value);
  }
  const std::string& text = value["color"].get_ref<const std::string&>();
  auto color = ParseHexColor(text);
  if (!color) throw FieldError("colour '" + text + "' is not " + kHexColorForms);
  return *color;
}

}  // namespace detail

std::shared_ptr<const void> AssetCache::Find(std::type_index type, const std::string& name) const {
  auto it = assets_.find({type, name});
  return it == assets_.end() ? nullptr : it->second;
}

void AssetCache::Store(std::type_index type, const std::string& name,
                       std::shared_ptr<const void> asset) {
  assets_[{type, name}] = std::move(asset);
}

namespace {

struct PendingComponent {
  std::shared_ptr<Component> component;
  const ComponentType* type;
  const nlohmann::json* fields;
  std::string objectPath;
};

class Builder final : public SceneWiring {
 public:
  Builder(const std::string& fileName, const ComponentRegistry& registry, AssetCache& assets)
      : fileName_(fileName), registry_(registry), assets_(assets) {}

  std::vector<std::shared_ptr<SceneObject>> Build(const nlohmann::json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
      Fail("the scene must be an object with an \"objects\" array");
    }
    for (auto& key : scene.items()) {
      if (key.key() != "objects") Fail("unknown scene key '" + key.key() + "'");
    }
    std::set<std::string> rootNames;
    for (auto& object : scene["objects"]) {
      auto built = BuildObject(object, nullptr, "");
      if (!rootNames.insert(built->name()).second) {
        Fail("two objects at the root are named '" + built->name() + "'");
      }
      roots_.push_back(built.get());
    }
    for (auto& pending : pending_) Wire(pending);
    for (const std::string& typeName : registry_.RequiredIn(fileName_)) {
      const bool present = std::any_of(pending_.begin(), pending_.end(),
                                       [&](const auto& p) { return p.type->name == typeName; });
      if (!present) Fail("it has no " + typeName + ", which the scene cannot do without");
    }
    return std::move(objects_);
  }

  SceneObject* ResolveObject(const std::string& path) const override {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (auto* root : roots_) {
      if (root->name() != rootName) continue;
      return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  }
  std::shared_ptr<const void> CachedAsset(std::type_index type,
                                          const std::string& name) const override {
    // Keyed by where the file came from, so a test that moves the asset root gets fresh files.
    return assets_.Find(type, assets::Root() + name);
  }
  void CacheAsset(std::type_index type, const std::string& name,
                  std::shared_ptr<const void> asset) const override {
    assets_.Store(type, assets::Root() + name, std::move(asset));
  }
  std::string ReadAsset(const std::string& name) const override {
    // A picture the match can do without was reported when the scene was checked.
    if (auto kind = game_files::KindOf(name); kind && game_files::CanDoWithout(name, *kind) &&
                                              *kind == game_files::Kind::Picture &&
                                              !game_files::Problem(name, *kind).empty()) {
      return game_files::StandInPicture();
    }
    auto bytes = assets::Read(name);
    if (!bytes) throw FieldError("asset '" + name + "' cannot be read");
    return *bytes;
  }
  std::function<void()> ResolveOperation(SceneObject& target, const std::string& name,
                                         std::optional<int32_t> argument) const override {
    for (auto& component : target.components()) {
      auto type = typeOf_.find(component.get());
      if (type == typeOf_.end()) continue;
      const OperationInfo* operation = type->second->FindOperation(name);
      if (!operation) continue;
      if (operation->takesArgument != argument.has_value()) {
        throw FieldError(operation->takesArgument
                             ? "the operation '" + name + "' needs a whole \"arg\""
                             : "the operation '" + name + "' takes no \"arg\"");
      }
      return [weak = std::weak_ptr<Component>(component), call = operation->call,
              value = argument.value_or(0)] {
        if (auto alive = weak.lock()) call(*alive, value);
      };
    }
    return {};
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw SceneError(fileName_ + ": " + message);
  }

  std::shared_ptr<SceneObject> BuildObject(const nlohmann::json& spec, SceneObject* parent,
                                           const std::string& parentPath) {
    if (!spec.is_object() || !spec.contains("name") || !spec["name"].is_string()) {
      Fail("an object under '" + parentPath + "' has no \"name\" text");
    }
    std::string name = spec["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (name.empty() || name.find('/') != std::string::npos) {
      Fail("object '" + path + "': a name must be non-empty and contain no '/'");
    }
    auto object = std::make_shared<SceneObject>(name);
    objects_.push_back(object);
    if (parent) object->SetParent(parent, false);

    for (auto& item : spec.items()) {
      const std::string& key = item.key();
      const auto& value = item.value();
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "active" && value.is_boolean()) {
        object->SetActive(value.get<bool>());
      } else if (key == "tag" && value.is_string()) {
        object->SetTag(value.get<std::string>());
      } else if (key == "layer" && value.is_number_integer()) {
        object->SetLayer(value.get<int>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        ReadTransform(*object, path, key, value);
      } else if (key == "rect") {
        ReadRect(*object, path, value);
      } else {
        Fail("object '" + path + "': unknown or ill-typed key '" + key + "'");
      }
    }

    if (spec.contains("components")) {
      if (!spec["components"].is_array())
        Fail("object '" + path + "': \"components\" must be an array");
      for (auto& componentSpec : spec["components"]) AddComponent(*object, componentSpec, path);
    }
    if (spec.contains("children")) {
      if (!spec["children"].is_array())
        Fail("object '" + path + "': \"children\" must be an array");
      std::set<std::string> names;
      for (auto& childSpec : spec["children"]) {
        auto child = BuildObject(childSpec, object.get(), path);
        if (!names.insert(child->name()).second) {
          Fail("object '" + path + "': two children are named '" + child->name() + "'");
        }
      }
    }
    return object;
  }

  void ReadTransform(SceneObject& object, const std::string& path, const std::string& key,
                     const nlohmann::json& value) {
    glm::vec3 v(0.0f);
    try {
      FieldCodec<glm::vec3>::Read(value, *this, v);
    } catch (const FieldError& e) {
      Fail("object '" + path + "', " + key + ": " + e.what());
    }
    if (key == "position") object.transform().localPosition = v;
    if (key == "rotation") object.transform().localRotation = glm::quat(glm::radians(v));
    if (key == "scale") object.transform().localScale = v;
  }

  // "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y],
  // "size": [x, y]}: the object's interface rectangle; keys left out keep their defaults.
  void ReadRect(SceneObject& object, const std::string& path, const nlohmann::json& value) {
    if (!value.is_object()) Fail("object '" + path + "', rect: expected an object");
    ui::RectLayout& rect = object.transform().EnsureRect();
    for (auto& item : value.items()) {
      glm::vec2* target = item.key() == "anchorMin"   ? &rect.anchorMin
                          : item.key() == "anchorMax" ? &rect.anchorMax
                          : item.key() == "pivot"     ? &rect.pivot
                          : item.key() == "pos"       ? &rect.anchoredPosition
                          : item.key() == "size"      ? &rect.sizeDelta
                                                      : nullptr;
      if (!target) Fail("object '" + path + "', rect: unknown key '" + item.key() + "'");
      try {
        FieldCodec<glm::vec2>::Read(item.value(), *this, *target);
      } catch (const FieldError& e) {
        Fail("object '" + path + "', rect, " + item.key() + ": " + e.what());
      }
    }
  }

  void AddComponent(SceneObject& object, const nlohmann::json& spec, const std::string& path) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      Fail("object '" + path + "': a component has no \"type\" text");
    }
    std::string typeName = spec["type"].get<std::string>();
    const ComponentType* type = registry_.Find(typeName);
    if (!type) Fail("object '" + path + "': unknown component type '" + typeName + "'");
    auto component = type->create();
    for (auto& item : spec.items()) {
      if (item.key() == "type" || item.key() == "fields") continue;
      if (item.key() == "enabled" && item.value().is_boolean()) {
        component->SetEnabled(item.value().get<bool>());
      } else {
        Fail("object '" + path + "', component '" + typeName + "': unknown or ill-typed key '" +
             item.key() + "'");
      }
    }
    object.Attach(component);
    const nlohmann::json* fields = nullptr;
    if (spec.contains("fields")) {
      fields = &spec["fields"];
      if (!fields->is_object()) {
        Fail("object '" + path + "', component '" + typeName + "': \"fields\" must be an object");
      }
    }
    pending_.push_back(PendingComponent{component, type, fields, path});
    typeOf_[component.get()] = type;
  }

  void Wire(const PendingComponent& pending) {
    for (const FieldInfo& field : pending.type->fields) {
      if (field.required && (!pending.fields || !pending.fields->contains(field.name))) {
        Fail("object '" + pending.objectPath + "', component '" + pending.type->name +
             "': the field '" + field.name + "' is missing, and it cannot do without it");
      }
    }
    if (!pending.fields) return;
    for (auto& item : pending.fields->items()) {
      // Spelt out only for a refusal: a table makes dozens of copies of each card.
      auto where = [&] {
        return "object '" + pending.objectPath + "', component '" + pending.type->name +
               "', field '" + item.key() + "'";
      };
      const FieldInfo* field = pending.type->FindField(item.key());
      if (!field) Fail(where() + ": no such field");
      try {
        field->read(*pending.component, item.value(), *this);
      } catch (const FieldError& e) {
        Fail(where() + ": " + e.what());
      }
    }
  }

  const std::string& fileName_;
  const ComponentRegistry& registry_;
  AssetCache& assets_;
  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<PendingComponent> pending_;
  std::map<const Component*, const ComponentType*> typeOf_;
};

}  // namespace

nlohmann::json ParseScene(const std::string& fileName, const std::string& text) {
  nlohmann::json scene;
  try {
    scene = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number beyond a double's range is refused while parsing too.
    throw SceneError(fileName + ": not valid JSON: " + e.what());
  }
  game_files::CheckNamedFiles(fileName, scene);
  return scene;
}

std::vector<std::shared_ptr<SceneObject>> BuildParsedScene(const std::string& fileName,
                                                           const nlohmann::json& scene,
                                                           const ComponentRegistry& registry,
                                                           AssetCache& assets) {
  return Builder(fileName, registry, assets).Build(scene);
}

namespace {

// The scenes parsed and checked last, by where their files came from and their text: a long
// headless run loads the match scene again for every match.
const nlohmann::json& ParsedScene(const std::string& fileName, const std::string& text) {
  struct Parsed {
    std::string key;
    std::string text;
    nlohmann::json scene;
  };
  constexpr size_t kKept = 4;
  static std::vector<Parsed> parsed;  // the latest last
  const std::string key = assets::Root() + fileName;
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].key != key || parsed[i].text != text) continue;
    std::rotate(parsed.begin() + static_cast<std::ptrdiff_t>(i),
                parsed.begin() + static_cast<std::ptrdiff_t>(i) + 1, parsed.end());
    return parsed.back().scene;
  }
  nlohmann::json scene = ParseScene(fileName, text);
  if (parsed.size() == kKept) parsed.erase(parsed.begin());
  parsed.push_back(Parsed{key, text, std::move(scene)});
  return parsed.back().scene;
}

}  // namespace

std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& fileName,
                                                     const std::string& text,
                                                     const ComponentRegistry& registry,
                                                     AssetCache& assets) {
  return BuildParsedScene(fileName, ParsedScene(fileName, text), registry, assets);
}

}  // namespace platform
