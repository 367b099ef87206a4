/*
 * Turns the JSON text of a scene into live, wired objects in three stages: parse, digest, build.
 * Digesting checks the structure once and yields a recipe with counts, arena size and prepared
 * field setters, so further copies skip the JSON. Building makes the whole object tree first and
 * only then wires the fields, because a field may refer to an object that comes later in the
 * scene. The object numbers given while digesting must match the order in which the builder
 * creates objects. Codecs throw FieldError without knowing the place; the digester and the builder
 * add file, object and field and throw SceneError.
 */
#include "platform/scene_loader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/assets.h"
#include "platform/game_files.h"

namespace platform {

namespace detail {

// The article is part of the result, since WrongKind puts it straight into a sentence such as
// "expected an array, found a text".
const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The parser stores whole numbers as unsigned when they have no minus sign and as signed
    // otherwise; a scene's author sees one kind.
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

// Throws on every path, so the readers below may end with a call to it and return nothing.
void WrongKind(const char* expected, const nlohmann::json& value) {
  throw FieldError(std::string("expected ") + expected + ", found " + KindName(value));
}

// The object must hold "ref" and nothing else: {"ref": "Card/Back", "x": 1} is refused, not read
// with the extra key ignored.
std::string ReferencePath(const nlohmann::json& value) {
  // Looked up once: a table's cards hold hundreds of references.
  if (value.is_object() && value.size() == 1) {
    auto ref = value.find("ref");
    if (ref != value.end() && ref->is_string()) return ref->get<std::string>();
  }
  WrongKind("a reference {\"ref\": \"path\"}", value);
}

// Follows the same one-key rule as ReferencePath, so a reference can't pass for an asset.
std::string AssetName(const nlohmann::json& value) {
  if (value.is_object() && value.size() == 1) {
    auto asset = value.find("asset");
    if (asset != value.end() && asset->is_string()) return asset->get<std::string>();
  }
  WrongKind("an asset {\"asset\": \"name\"}", value);
}

const SceneWiring& NoWiring() {
  // Vectors and the other plain values need no wiring: a stand-in serves their codecs.
  class None final : public SceneWiring {
   public:
    // An empty answer here means "not found"; reading an asset throws instead, as there are no
    // bytes to give back.
    SceneObject* ResolveObject(const std::string&) const override { return nullptr; }
    std::shared_ptr<const void> CachedAsset(std::type_index, const std::string&) const override {
      return nullptr;
    }
    void CacheAsset(std::type_index, const std::string&,
                    std::shared_ptr<const void>) const override {}
    std::string ReadAsset(const std::string& name) const override {
      throw FieldError("asset '" + name + "' cannot be read");
    }
    std::function<void()> ResolveOperation(SceneObject&, const std::string&,
                                           std::optional<int32_t>) const override {
      return {};
    }
  };
  // Made on the first call and shared from then on; it has no state, so callers can't disturb each
  // other.
  static const None none;
  return none;
}

Color ParseColor(const nlohmann::json& value) {
  // The order of these tests matters: indexing a const JSON object needs the key to exist, so
  // contains() comes before value["color"].
  if (!value.is_object() || value.size() != 1 || !value.contains("color") ||
      !value["color"].is_string()) {
    WrongKind("a colour {\"color\": \"#rrggbbaa\"}", value);
  }
  // Refers to the text inside the JSON value without copying it, so it holds only as long as the
  // value does.
  const std::string& text = value["color"].get_ref<const std::string&>();
  auto color = ParseHexColor(text);
  if (!color) throw FieldError("colour '" + text + "' is not " + kHexColorForms);
  return *color;
}

}  // namespace detail

// One name can have several entries, one for each pair of type and root. The type must match
// because the stored pointer has lost its own; null means nothing is cached yet.
std::shared_ptr<const void> AssetCache::Find(std::type_index type, const std::string& root,
                                             const std::string& name) const {
  auto it = assets_.find(name);
  if (it == assets_.end()) return nullptr;
  for (const Entry& entry : it->second) {
    if (entry.type == type && entry.root == root) return entry.asset;
  }
  return nullptr;
}

void AssetCache::Store(std::type_index type, const std::string& root, const std::string& name,
                       std::shared_ptr<const void> asset) {
  auto& stored = assets_[name];
  for (Entry& entry : stored) {
    if (entry.type == type && entry.root == root) {
      // Replaces the entry, so a type, root and name never appear twice. Whoever still holds the
      // old asset keeps it alive through its shared pointer.
      entry.asset = std::move(asset);
      return;
    }
  }
  stored.push_back(Entry{type, root, std::move(asset)});
}

namespace {

[[noreturn]] void FailIn(const std::string& fileName, const std::string& message) {
  throw SceneError(fileName + ": " + message);
}

// Reads the structure of a scene (objects, their keys, transforms, rectangles, component types)
// and checks it, in the order a build meets it; the field values are read for their fields,
// and what does not fit is refused later, while wiring, in the order it is met there.
class Digester {
 public:
  Digester(const std::string& fileName, const ComponentRegistry& registry)
      : fileName_(fileName), registry_(registry) {}

  // Structural faults throw at once. A missing required type or field and an unknown field are
  // only noted in the recipe, and the builder refuses them at their turn.
  std::shared_ptr<const SceneRecipe> Digest(const nlohmann::json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
      Fail("the scene must be an object with an \"objects\" array");
    }
    for (auto& key : scene.items()) {
      if (key.key() != "objects") Fail("unknown scene key '" + key.key() + "'");
    }
    auto recipe = std::make_shared<SceneRecipe>();
    std::set<std::string> rootNames;
    for (auto& object : scene["objects"]) {
      // The plan is filled in place. The reference stays good because no root is added until
      // DigestObject returns.
      ObjectPlan& plan = recipe->roots.emplace_back();
      DigestObject(object, "", plan);
      // Checked after the object is digested, so a fault inside the second of two namesakes is
      // reported before the clash of names.
      if (!rootNames.insert(plan.name).second) {
        Fail("two objects at the root are named '" + plan.name + "'");
      }
    }
    // Needs the whole tree digested, as a type counts wherever it appears. Only the first absent
    // one is kept, for one message.
    for (const std::string& typeName : registry_.RequiredIn(fileName_)) {
      if (!typesSeen_.count(typeName)) {
        recipe->missingType = typeName;
        break;
      }
    }
    // Numbers the objects parent first, then each child's subtree: root A with child B, then root
    // C, gives A 0, B 1, C 2. The builder creates them in this order, which lets a path's number
    // serve as an index into its objects. The lambda takes itself as a parameter because it can't
    // call itself by name.
    auto count = [&](const ObjectPlan& plan, auto& self) -> void {
      // No path is met twice: sibling names differ, and a name has no slash.
      recipe->objectIndex.emplace(plan.path, recipe->objectCount);
      ++recipe->objectCount;
      recipe->componentCount += plan.components.size();
      // The arena is opened at this size: each object, its list of component pointers and the
      // bytes its component types state. Anything new that the build takes from the arena for each
      // object belongs in this sum.
      recipe->arenaBytes += BuildArena::SharedBytes<SceneObject>() +
                            plan.components.size() * sizeof(std::shared_ptr<Component>);
      for (const ComponentPlan& component : plan.components) {
        recipe->arenaBytes += component.type->bytes;
      }
      for (const ObjectPlan& child : plan.children) self(child, self);
    };
    for (const ObjectPlan& root : recipe->roots) count(root, count);
    return recipe;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { FailIn(fileName_, message); }

  // Fills the plan for one object and, by recursion, its children. The path joins the parent's
  // path and the name, "Card" and "Back" giving "Card/Back"; a root's path is its name.
  void DigestObject(const nlohmann::json& spec, const std::string& parentPath, ObjectPlan& plan) {
    if (!spec.is_object() || !spec.contains("name") || !spec["name"].is_string()) {
      Fail("an object under '" + parentPath + "' has no \"name\" text");
    }
    plan.name = spec["name"].get<std::string>();
    plan.path = parentPath.empty() ? plan.name : parentPath + "/" + plan.name;
    const std::string& path = plan.path;
    // A slash in a name would make paths ambiguous: a root called "A/B" would have the same path
    // as child B of root A.
    if (plan.name.empty() || plan.name.find('/') != std::string::npos) {
      Fail("object '" + path + "': a name must be non-empty and contain no '/'");
    }
    for (auto& item : spec.items()) {
      const std::string& key = item.key();
      const auto& value = item.value();
      // Handled outside this loop: the name is already read, and components and children need the
      // finished path.
      if (key == "name" || key == "components" || key == "children") continue;
      // A known key with a value of the wrong type fails its test here and falls through to the
      // refusal at the end, hence "ill-typed" in that message.
      if (key == "active" && value.is_boolean()) {
        plan.active = value.get<bool>();
      } else if (key == "tag" && value.is_string()) {
        plan.tag = value.get<std::string>();
      } else if (key == "layer" && value.is_number_integer()) {
        plan.layer = value.get<int>();
      } else if (key == "position" || key == "rotation" || key == "scale") {
        glm::vec3 v = ReadVector(path, key, value);
        if (key == "position") plan.position = v;
        // The scene gives angles in degrees about the three axes, while glm builds a quaternion
        // from radians: 90 becomes about 1.571.
        if (key == "rotation") plan.rotation = glm::quat(glm::radians(v));
        if (key == "scale") plan.scale = v;
      } else if (key == "rect") {
        plan.rect = ReadRect(path, value);
      } else {
        Fail("object '" + path + "': unknown or ill-typed key '" + key + "'");
      }
    }
    if (spec.contains("components")) {
      if (!spec["components"].is_array())
        Fail("object '" + path + "': \"components\" must be an array");
      for (auto& componentSpec : spec["components"]) {
        DigestComponent(componentSpec, path, plan.components.emplace_back());
      }
    }
    if (spec.contains("children")) {
      if (!spec["children"].is_array())
        Fail("object '" + path + "': \"children\" must be an array");
      // Names must differ only among the children of one parent; the same name may appear again
      // elsewhere in the tree.
      std::set<std::string> names;
      for (auto& childSpec : spec["children"]) {
        ObjectPlan& child = plan.children.emplace_back();
        DigestObject(childSpec, path, child);
        if (!names.insert(child.name).second) {
          Fail("object '" + path + "': two children are named '" + child.name + "'");
        }
      }
    }
  }

  // The codec knows only the value, so its FieldError is caught here and thrown again with the
  // object's path and the key.
  glm::vec3 ReadVector(const std::string& path, const std::string& key,
                       const nlohmann::json& value) const {
    glm::vec3 v(0.0f);
    try {
      FieldCodec<glm::vec3>::Read(value, detail::NoWiring(), v);
    } catch (const FieldError& e) {
      Fail("object '" + path + "', " + key + ": " + e.what());
    }
    return v;
  }

  // "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y],
  // "size": [x, y]}: the object's interface rectangle; keys left out keep their defaults.
  ui::RectLayout ReadRect(const std::string& path, const nlohmann::json& value) const {
    if (!value.is_object()) Fail("object '" + path + "', rect: expected an object");
    ui::RectLayout rect;
    for (auto& item : value.items()) {
      // Points at the matching member inside rect, so the codec writes straight into the result.
      glm::vec2* target = rect.FieldNamed(item.key());
      if (!target) Fail("object '" + path + "', rect: unknown key '" + item.key() + "'");
      try {
        FieldCodec<glm::vec2>::Read(item.value(), detail::NoWiring(), *target);
      } catch (const FieldError& e) {
        Fail("object '" + path + "', rect, " + item.key() + ": " + e.what());
      }
    }
    return rect;
  }

  // Resolves the type, then prepares each field's value once. The plan keeps pointers to the
  // registry's type and field records, so the registry must outlive the recipe.
  void DigestComponent(const nlohmann::json& spec, const std::string& path, ComponentPlan& plan) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      Fail("object '" + path + "': a component has no \"type\" text");
    }
    std::string typeName = spec["type"].get<std::string>();
    plan.type = registry_.Find(typeName);
    if (!plan.type) Fail("object '" + path + "': unknown component type '" + typeName + "'");
    for (auto& item : spec.items()) {
      if (item.key() == "type" || item.key() == "fields") continue;
      if (item.key() == "enabled" && item.value().is_boolean()) {
        plan.enabled = item.value().get<bool>();
      } else {
        Fail("object '" + path + "', component '" + typeName + "': unknown or ill-typed key '" +
             item.key() + "'");
      }
    }
    const nlohmann::json* fields = nullptr;
    if (spec.contains("fields")) {
      fields = &spec["fields"];
      if (!fields->is_object()) {
        Fail("object '" + path + "', component '" + typeName + "': \"fields\" must be an object");
      }
    }
    // A component that is switched off still counts as present for the scene's required types.
    typesSeen_.insert(typeName);
    for (const FieldInfo& field : plan.type->fields) {
      if (field.required && (!fields || !fields->contains(field.name))) {
        // Noted, not thrown: Wire reports it when it reaches this component, so faults in
        // components wired earlier come first.
        plan.missingRequired = field.name;
        break;
      }
    }
    if (!fields) return;
    plan.fields.reserve(fields->size());
    for (auto& item : fields->items()) {
      // An unknown field stays in the plan with a null record and an empty setter. Wire tests the
      // record before it uses the setter.
      const FieldInfo* field = plan.type->FindField(item.key());
      plan.fields.push_back(
          FieldPlan{field, item.key(), field ? field->prepare(item.value()) : FieldSetter()});
    }
  }

  const std::string& fileName_;
  const ComponentRegistry& registry_;
  // Grows as components are digested; Digest compares it with the required types once the tree is
  // done.
  std::set<std::string> typesSeen_;
};

// Links a new component to its plan until it is wired. The plan and the path point into the
// recipe, which must stay unchanged during the build.
struct PendingComponent {
  Component* component;  // held by its object, which the build holds
  const ComponentPlan* plan;
  const std::string* objectPath;
};

// Builds the objects of a digested scene and wires their fields.
class Builder final : public SceneWiring {
 public:
  Builder(const std::string& fileName, AssetCache& assets) : fileName_(fileName), assets_(assets) {}

  // Returns every object, not only the roots, each parent before its children. A field that
  // doesn't fit throws out of the build, and the builder's hold on the objects made so far goes
  // with it.
  std::vector<std::shared_ptr<SceneObject>> Build(const SceneRecipe& recipe) {
    recipe_ = &recipe;
    // The builder's hold ends with the build, refused or not; the objects keep the arena.
    std::unique_ptr<BuildArena, void (*)(BuildArena*)> arena(BuildArena::Open(recipe.arenaBytes),
                                                             [](BuildArena* a) { a->Close(); });
    arena_ = arena.get();
    // The list of components to wire keeps its room for the thread's next build (a match
    // builds sixty copies); a build within a build makes its own.
    thread_local std::vector<PendingComponent> spare;
    // Taking the list leaves an empty one behind, so a nested build can't write into this one.
    // After a refusal the spare stays empty and the next build allocates afresh.
    pending_ = std::exchange(spare, {});
    objects_.reserve(recipe.objectCount);
    pending_.reserve(recipe.componentCount);
    for (const ObjectPlan& plan : recipe.roots) BuildObject(plan, nullptr);
    // Starts only when the whole tree stands, so a field in the first object can refer to the last
    // one.
    for (auto& pending : pending_) Wire(pending);
    // Comes after wiring, so a field that doesn't fit is reported before a type the scene lacks.
    if (!recipe.missingType.empty()) {
      Fail("it has no " + recipe.missingType + ", which the scene cannot do without");
    }
    // Drops the pointers to this build's components but keeps the room for the next one.
    pending_.clear();
    spare = std::move(pending_);
    // The move must be written out, because a member isn't moved from a return by itself. It
    // leaves the builder empty, so a builder serves one build.
    return std::move(objects_);
  }

  SceneObject* ResolveObject(const std::string& path) const override {
    // Nothing runs while a copy is built: its objects stand as the recipe has them.
    auto known = recipe_->objectIndex.find(path);
    // The index holds the object's number in the recipe, which is also its place in objects_.
    if (known != recipe_->objectIndex.end()) return objects_[known->second].get();
    // Spelt otherwise ("Card/Back/"): the root by its name, then its names walked.
    size_t slash = path.find('/');
    // Without a slash the path could only be a root's name, and the index has just been asked for
    // it. "Card/Back/" splits into root "Card" and the rest "Back/".
    if (slash == std::string::npos) return nullptr;
    auto root = recipe_->objectIndex.find(path.substr(0, slash));
    if (root == recipe_->objectIndex.end()) return nullptr;
    return objects_[root->second]->Find(std::string_view(path).substr(slash + 1));
  }
  // Kept by where the file came from, so a test that moves the asset root gets fresh files.
  std::shared_ptr<const void> CachedAsset(std::type_index type,
                                          const std::string& name) const override {
    return assets_.Find(type, assets::Root(), name);
  }
  void CacheAsset(std::type_index type, const std::string& name,
                  std::shared_ptr<const void> asset) const override {
    assets_.Store(type, assets::Root(), name, std::move(asset));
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
  // The first component, in the object's order, that has an operation of this name decides. If the
  // argument doesn't fit it, the call throws and later components aren't tried. An empty function
  // means that no component has the operation.
  std::function<void()> ResolveOperation(SceneObject& target, const std::string& name,
                                         std::optional<int32_t> argument) const override {
    for (auto& component : target.components()) {
      const ComponentType* type = TypeOf(component.get());
      if (!type) continue;
      const OperationInfo* operation = type->FindOperation(name);
      if (!operation) continue;
      if (operation->takesArgument != argument.has_value()) {
        throw FieldError(operation->takesArgument
                             ? "the operation '" + name + "' needs a whole \"arg\""
                             : "the operation '" + name + "' takes no \"arg\"");
      }
      // Holds the component weakly, so a stored action doesn't keep it alive and does nothing once
      // it is gone. An operation without an argument is called with 0.
      return [weak = std::weak_ptr<Component>(component), call = operation->call,
              value = argument.value_or(0)] {
        if (auto alive = weak.lock()) call(*alive, value);
      };
    }
    return {};
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { FailIn(fileName_, message); }

  // Adds the object to the list before its children, which must stay the order in which the
  // digester numbered them.
  SceneObject* BuildObject(const ObjectPlan& plan, SceneObject* parent) {
    // Puts the object and its reference count in one piece of the arena. The reference is to the
    // object itself, so it stays good while objects_ grows.
    SceneObject& object = *objects_.emplace_back(std::allocate_shared<SceneObject>(
        BuildArenaAllocator<SceneObject>(*arena_), plan.name, &arena_->memory()));
    object.Reserve(plan.components.size(), plan.children.size());
    if (parent) object.SetParent(parent, false);
    // In the order of the scene's keys, as they were read.
    if (plan.active) object.SetActive(*plan.active);
    if (plan.layer) object.SetLayer(*plan.layer);
    Transform& transform = object.transform();
    if (plan.position) transform.localPosition = *plan.position;
    if (plan.rect) transform.rect = *plan.rect;
    if (plan.rotation) transform.localRotation = *plan.rotation;
    if (plan.scale) transform.localScale = *plan.scale;
    if (plan.tag) object.SetTag(*plan.tag);
    for (const ComponentPlan& componentPlan : plan.components) {
      auto component = componentPlan.type->create(*arena_);
      if (componentPlan.enabled) component->SetEnabled(*componentPlan.enabled);
      // Must come before Attach: the move there empties the pointer that get() reads here.
      pending_.push_back(PendingComponent{component.get(), &componentPlan, &plan.path});
      object.Attach(std::move(component));
    }
    for (const ObjectPlan& child : plan.children) BuildObject(child, &object);
    return &object;
  }

  // Checks for a missing required field before it sets any, then applies the setters in the
  // recipe's order.
  void Wire(const PendingComponent& pending) {
    const ComponentPlan& plan = *pending.plan;
    if (!plan.missingRequired.empty()) {
      Fail("object '" + *pending.objectPath + "', component '" + plan.type->name +
           "': the field '" + plan.missingRequired + "' is missing, and it cannot do without it");
    }
    for (const FieldPlan& field : plan.fields) {
      // Spelt out only for a refusal: a table makes dozens of copies of each card.
      auto where = [&] {
        return "object '" + *pending.objectPath + "', component '" + plan.type->name +
               "', field '" + field.key + "'";
      };
      if (!field.field) Fail(where() + ": no such field");
      try {
        // The builder passes itself as the wiring, so the setter can find objects, assets and
        // operations of this copy. Only a FieldError is given the place; other exceptions pass
        // through unchanged.
        field.set(*pending.component, *this);
      } catch (const FieldError& e) {
        Fail(where() + ": " + e.what());
      }
    }
  }

  // The type a component of this scene was made as; nullptr for one from elsewhere. Asked only
  // for actions, which are few: a search spares a table of every component built.
  const ComponentType* TypeOf(const Component* component) const {
    for (const PendingComponent& pending : pending_) {
      if (pending.component == component) return pending.plan->type;
    }
    return nullptr;
  }

  const std::string& fileName_;
  AssetCache& assets_;
  const SceneRecipe* recipe_ = nullptr;
  BuildArena* arena_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> objects_;  // in the recipe's order
  std::vector<PendingComponent> pending_;
};

}  // namespace

// Named files are checked only after the text has parsed, so a syntax error is reported first.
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

// The digester keeps references to its arguments, which is enough because it lives only for this
// call.
std::shared_ptr<const SceneRecipe> DigestScene(const std::string& fileName,
                                               const nlohmann::json& scene,
                                               const ComponentRegistry& registry) {
  return Digester(fileName, registry).Digest(scene);
}

std::vector<std::shared_ptr<SceneObject>> BuildFromRecipe(const std::string& fileName,
                                                          const SceneRecipe& recipe,
                                                          AssetCache& assets) {
  return Builder(fileName, assets).Build(recipe);
}

std::vector<std::shared_ptr<SceneObject>> BuildParsedScene(const std::string& fileName,
                                                           const nlohmann::json& scene,
                                                           const ComponentRegistry& registry,
                                                           AssetCache& assets) {
  // The temporary recipe lives until the whole statement ends, so it outlasts the build that
  // points into it.
  return BuildFromRecipe(fileName, *DigestScene(fileName, scene, registry), assets);
}

// Digests again when there is no recipe yet, when another registry is passed, or when the
// registry's stamp has changed. The result is a reference to the kept recipe and holds until the
// next digest replaces it.
const SceneRecipe& DigestedScene::RecipeFor(const std::string& fileName,
                                            const ComponentRegistry& registry) const {
  if (!recipe_ || registry_ != &registry || stamp_ != registry.Stamp()) {
    // A refused scene throws before anything is assigned, so recipe, registry and stamp still
    // belong together.
    recipe_ = DigestScene(fileName, scene_, registry);
    registry_ = &registry;
    stamp_ = registry.Stamp();
  }
  return *recipe_;
}

namespace {

// The scenes parsed and checked last, by where their files came from and their text: a long
// headless run loads the match scene again for every match.
const DigestedScene& ParsedScene(const std::string& fileName, const std::string& text) {
  struct Parsed {
    std::string key;
    std::string text;
    DigestedScene scene;
  };
  constexpr size_t kKept = 4;
  static std::vector<Parsed> parsed;  // the latest last
  const std::string key = assets::Root() + fileName;
  for (size_t i = 0; i < parsed.size(); ++i) {
    // The text is compared as well as the key, so a file whose content has changed is parsed
    // again.
    if (parsed[i].key != key || parsed[i].text != text) continue;
    // Moves the hit to the end and keeps the order of the rest: with A, B, C, D kept, a hit on B
    // gives A, C, D, B.
    std::rotate(parsed.begin() + static_cast<std::ptrdiff_t>(i),
                parsed.begin() + static_cast<std::ptrdiff_t>(i) + 1, parsed.end());
    return parsed.back().scene;
  }
  // Parsed before anything is dropped, so a text that fails leaves the kept scenes as they were.
  DigestedScene scene(ParseScene(fileName, text));
  // The front entry is the one unused for longest, since each hit moves to the back.
  if (parsed.size() == kKept) parsed.erase(parsed.begin());
  parsed.push_back(Parsed{key, text, std::move(scene)});
  return parsed.back().scene;
}

}  // namespace

// For a text it still keeps and an unchanged registry, only the build itself is repeated.
std::vector<std::shared_ptr<SceneObject>> BuildScene(const std::string& fileName,
                                                     const std::string& text,
                                                     const ComponentRegistry& registry,
                                                     AssetCache& assets) {
  return BuildFromRecipe(fileName, ParsedScene(fileName, text).RecipeFor(fileName, registry),
                         assets);
}

}  // namespace platform
