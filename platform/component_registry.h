#pragma once
// Which component types a scene may name, and the scene-set fields of each.
//
// A component type declares its fields once, in one place:
//
//   static void DeclareFields(platform::Fields<CardDrop>& f) { f.Add("_id", &CardDrop::_id); }
//
// and is registered under its scene name with registry.Register<CardDrop>("CardDrop").
// The member's C++ type decides which scene value it takes:
//   int32_t, float, double      a number (integers must be whole)
//   bool                        true / false
//   std::string                 a text
//   Color                       {"color": "#rrggbb" or "#rrggbbaa"}
//   glm::vec2, glm::vec3        [x, y] / [x, y, z]
//   Ref<SceneObject>            {"ref": "Path/To/Object"}
//   Ref<T>, T a component       {"ref": "Path/To/Object"}: the first component of type T there
//   std::shared_ptr<const A>    {"asset": "file under assets/"}, A loaded by AssetTraits<A>
//   std::vector<X>              an array of X
//   an enumeration              its integer value
//   Action                      {"ref": "Path/To/Object", "call": "Operation"}: an operation
//                               that a component there declared with f.Operation(...);
//                               one that takes a whole number is given it as "arg": 2

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/build_arena.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/scene_object.h"

namespace platform {

// A scene that cannot be built; the message names the file, the object and the field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value that does not fit its field; the loader adds where it was found.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How an asset type is made from the bytes of its file. Specialise for each asset type:
//   template <> struct platform::AssetTraits<CardsData> {
//     static std::shared_ptr<const CardsData> Load(const std::string& name, const std::string&
//     bytes);
//   };
template <typename A>
struct AssetTraits;

// What field readers may ask of the scene being wired.
class SceneWiring {
 public:
  virtual ~SceneWiring() = default;
  virtual SceneObject* ResolveObject(const std::string& path) const = 0;
  // The cached asset, or nullptr when it was not loaded yet.
  virtual std::shared_ptr<const void> CachedAsset(std::type_index type,
                                                  const std::string& name) const = 0;
  virtual void CacheAsset(std::type_index type, const std::string& name,
                          std::shared_ptr<const void> asset) const = 0;
  // The bytes of a file under assets/; throws FieldError when it cannot be read.
  virtual std::string ReadAsset(const std::string& name) const = 0;
  // The operation `name` of the first component of `target` that declares it, bound to that
  // component and to `argument` (which the operation must take exactly when one is given);
  // empty when none does. Throws FieldError when the argument does not fit the operation.
  virtual std::function<void()> ResolveOperation(SceneObject& target, const std::string& name,
                                                 std::optional<int32_t> argument) const = 0;
};

// An operation of a scene component, bound by name in the scene file (a button's click).
// It calls nothing once the component is gone.
struct Action {
  std::function<void()> call;
  std::string name;  // "Object/Path.Operation", for the log

  explicit operator bool() const { return static_cast<bool>(call); }
  void operator()() const {
    if (call) call();
  }
};

template <typename M, typename Enable = void>
struct FieldCodec;

namespace detail {
const char* KindName(const nlohmann::json& value);
[[noreturn]] void WrongKind(const char* expected, const nlohmann::json& value);
std::string ReferencePath(const nlohmann::json& value);
Color ParseColor(const nlohmann::json& value);
// For values that ask nothing of the scene being wired.
const SceneWiring& NoWiring();
std::string AssetName(const nlohmann::json& value);

// A codec with Prepare and Apply lets a recipe read the text once (Prepare: what Read would
// take from it) and wire each copy from that (Apply), as Read would.
template <typename M>
concept Preparable = requires(const nlohmann::json& v) {
  FieldCodec<M>::Apply(FieldCodec<M>::Prepare(v), NoWiring(), std::declval<M&>());
};
}  // namespace detail

template <>
struct FieldCodec<int32_t> {
  static void Read(const nlohmann::json& v, const SceneWiring&, int32_t& out) {
    if (!v.is_number_integer()) detail::WrongKind("a whole number", v);
    out = v.get<int32_t>();
  }
};
template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& v, const SceneWiring&, float& out) {
    if (!v.is_number()) detail::WrongKind("a number", v);
    out = v.get<float>();
  }
};
template <>
struct FieldCodec<double> {
  static void Read(const nlohmann::json& v, const SceneWiring&, double& out) {
    if (!v.is_number()) detail::WrongKind("a number", v);
    out = v.get<double>();
  }
};
template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& v, const SceneWiring&, bool& out) {
    if (!v.is_boolean()) detail::WrongKind("true or false", v);
    out = v.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& v, const SceneWiring&, std::string& out) {
    if (!v.is_string()) detail::WrongKind("a text", v);
    out = v.get<std::string>();
  }
};
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& v, const SceneWiring&, Color& out) {
    out = detail::ParseColor(v);
  }
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const nlohmann::json& v, const SceneWiring&,
                   glm::vec<N, float, glm::defaultp>& out) {
    if (!v.is_array() || v.size() != N) {
      detail::WrongKind(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", v);
    }
    for (glm::length_t i = 0; i < N; ++i) {
      if (!v[i].is_number()) detail::WrongKind("a number in the vector", v[i]);
      out[i] = v[i].template get<float>();
    }
  }
};
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& v, const SceneWiring&, E& out) {
    if (!v.is_number_integer()) detail::WrongKind("a whole number", v);
    out = static_cast<E>(v.get<std::underlying_type_t<E>>());
  }
};
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(const nlohmann::json& v, const SceneWiring& wiring, Ref<SceneObject>& out) {
    Apply(Prepare(v), wiring, out);
  }
  static std::string Prepare(const nlohmann::json& v) { return detail::ReferencePath(v); }
  static void Apply(const std::string& path, const SceneWiring& wiring, Ref<SceneObject>& out) {
    SceneObject* target = wiring.ResolveObject(path);
    if (!target) throw FieldError("unresolved reference '" + path + "'");
    out = Ref<SceneObject>(target->shared_from_this());
  }
};
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const nlohmann::json& v, const SceneWiring& wiring, Ref<T>& out) {
    Apply(Prepare(v), wiring, out);
  }
  static std::string Prepare(const nlohmann::json& v) { return detail::ReferencePath(v); }
  static void Apply(const std::string& path, const SceneWiring& wiring, Ref<T>& out) {
    SceneObject* target = wiring.ResolveObject(path);
    if (!target) throw FieldError("unresolved reference '" + path + "'");
    out = target->GetComponentRef<T>();
    if (!out) throw FieldError("object '" + path + "' has no component of the referenced type");
  }
};
template <typename A>
struct FieldCodec<std::shared_ptr<const A>> {
  static void Read(const nlohmann::json& v, const SceneWiring& wiring,
                   std::shared_ptr<const A>& out) {
    Apply(Prepare(v), wiring, out);
  }
  static std::string Prepare(const nlohmann::json& v) { return detail::AssetName(v); }
  static void Apply(const std::string& name, const SceneWiring& wiring,
                    std::shared_ptr<const A>& out) {
    if (auto cached = wiring.CachedAsset(typeid(A), name)) {
      out = std::static_pointer_cast<const A>(cached);
      return;
    }
    try {
      out = AssetTraits<A>::Load(name, wiring.ReadAsset(name));
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& e) {
      throw FieldError("asset '" + name + "' is invalid: " + e.what());
    }
    wiring.CacheAsset(typeid(A), name, out);
  }
};
template <>
struct FieldCodec<Action> {
  static void Read(const nlohmann::json& v, const SceneWiring& wiring, Action& out) {
    const bool hasArgument = v.is_object() && v.contains("arg");
    if (!v.is_object() || v.size() != (hasArgument ? 3u : 2u) || !v.contains("ref") ||
        !v["ref"].is_string() || !v.contains("call") || !v["call"].is_string() ||
        (hasArgument && !v["arg"].is_number_integer())) {
      detail::WrongKind(
          "an action {\"ref\": \"Path\", \"call\": \"Operation\"} with an optional whole "
          "\"arg\"",
          v);
    }
    std::string path = v["ref"].get<std::string>();
    std::string name = v["call"].get<std::string>();
    std::optional<int32_t> argument;
    if (hasArgument) {
      const auto value = v["arg"].get<int64_t>();
      if (value < INT32_MIN || value > INT32_MAX) throw FieldError("\"arg\" is out of range");
      argument = static_cast<int32_t>(value);
    }
    SceneObject* target = wiring.ResolveObject(path);
    if (!target) throw FieldError("unresolved reference '" + path + "'");
    out.call = wiring.ResolveOperation(*target, name, argument);
    if (!out.call)
      throw FieldError("no component of '" + path + "' has an operation '" + name + "'");
    out.name = path + "." + name;
  }
};
template <typename X>
struct FieldCodec<std::vector<X>> {
  static void Read(const nlohmann::json& v, const SceneWiring& wiring, std::vector<X>& out) {
    if (!v.is_array()) detail::WrongKind("an array", v);
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<X>::Read(v[i], wiring, out[i]);
      } catch (const FieldError& e) {
        throw ElementError(i, e);
      }
    }
  }

  // Elements that are prepared (references): those before the first that does not fit, which
  // is refused after them, as Read meets it.
  template <typename P>
  struct Prepared {
    std::vector<P> elements;
    std::exception_ptr refusal;
  };
  static auto Prepare(const nlohmann::json& v) requires detail::Preparable<X> {
    if (!v.is_array()) detail::WrongKind("an array", v);
    Prepared<decltype(FieldCodec<X>::Prepare(v))> prepared;
    prepared.elements.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        prepared.elements.push_back(FieldCodec<X>::Prepare(v[i]));
      } catch (const FieldError& e) {
        prepared.refusal = std::make_exception_ptr(ElementError(i, e));
        break;
      } catch (...) {
        prepared.refusal = std::current_exception();
        break;
      }
    }
    return prepared;
  }
  template <typename P>
  static void Apply(const Prepared<P>& prepared, const SceneWiring& wiring, std::vector<X>& out) {
    out.clear();
    out.resize(prepared.elements.size());
    for (size_t i = 0; i < prepared.elements.size(); ++i) {
      try {
        FieldCodec<X>::Apply(prepared.elements[i], wiring, out[i]);
      } catch (const FieldError& e) {
        throw ElementError(i, e);
      }
    }
    if (prepared.refusal) std::rethrow_exception(prepared.refusal);
  }

 private:
  static FieldError ElementError(size_t i, const FieldError& e) {
    return FieldError("element " + std::to_string(i) + ": " + e.what());
  }
};

// Sets one field of one component from a value of the scene, read from the text beforehand.
using FieldSetter = std::function<void(Component&, const SceneWiring&)>;

struct FieldInfo {
  std::string name;
  // Reads a scene value once for every copy that is built with it. What does not fit the
  // field is refused by the setter, when a copy is wired, as reading it then would.
  std::function<FieldSetter(const nlohmann::json&)> prepare;
  bool required = false;  // a scene that leaves it out is refused
};

namespace detail {

// Values that ask nothing of the scene being wired and that Read overwrites whole: converted
// once, then copied into each component.
template <typename M>
struct IsPlainValue : std::bool_constant<std::is_arithmetic_v<M> || std::is_enum_v<M>> {};
template <>
struct IsPlainValue<std::string> : std::true_type {};
template <>
struct IsPlainValue<Color> : std::true_type {};
template <glm::length_t N>
struct IsPlainValue<glm::vec<N, float, glm::defaultp>> : std::true_type {};
template <typename X>
struct IsPlainValue<std::vector<X>> : IsPlainValue<X> {};

template <typename T, typename M>
FieldSetter PrepareField(M T::*member, const nlohmann::json& v) {
  if constexpr (IsPlainValue<M>::value || Preparable<M>) {
    try {
      if constexpr (IsPlainValue<M>::value) {
        M value{};
        FieldCodec<M>::Read(v, NoWiring(), value);
        return [member, value = std::move(value)](Component& c, const SceneWiring&) {
          static_cast<T&>(c).*member = value;
        };
      } else {
        return [member, prepared = FieldCodec<M>::Prepare(v)](Component& c, const SceneWiring& w) {
          FieldCodec<M>::Apply(prepared, w, static_cast<T&>(c).*member);
        };
      }
    } catch (...) {
      return [refusal = std::current_exception()](Component&, const SceneWiring&) {
        std::rethrow_exception(refusal);
      };
    }
  } else {
    return [member, v](Component& c, const SceneWiring& w) {
      FieldCodec<M>::Read(v, w, static_cast<T&>(c).*member);
    };
  }
}

}  // namespace detail

// An operation that scene files may bind to (buttons): without arguments, or with one whole
// number that the scene gives.
struct OperationInfo {
  std::string name;
  std::function<void(Component&, int32_t)> call;
  bool takesArgument = false;
};

template <typename T>
class Fields {
 public:
  template <typename M>
  Fields& Add(std::string name, M T::*member) {
    fields_.push_back(FieldInfo{std::move(name), [member](const nlohmann::json& v) {
                                  return detail::PrepareField<T, M>(member, v);
                                }});
    return *this;
  }
  // Offers `method` to scene files under `name` (see Action).
  Fields& Operation(std::string name, void (T::*method)()) {
    operations_.push_back(
        OperationInfo{std::move(name),
                      [method](Component& c, int32_t) { (static_cast<T&>(c).*method)(); }, false});
    return *this;
  }
  Fields& Operation(std::string name, void (T::*method)(int32_t)) {
    operations_.push_back(OperationInfo{
        std::move(name),
        [method](Component& c, int32_t argument) { (static_cast<T&>(c).*method)(argument); },
        true});
    return *this;
  }
  // A field no scene may leave out: the component cannot work without it (the match's card
  // catalogue, say).
  template <typename M>
  Fields& AddRequired(std::string name, M T::*member) {
    Add(std::move(name), member);
    fields_.back().required = true;
    return *this;
  }
  std::vector<FieldInfo> Take() { return std::move(fields_); }
  std::vector<OperationInfo> TakeOperations() { return std::move(operations_); }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

struct ComponentType {
  std::string name;
  // A new component, its memory taken from the arena of the scene being built.
  std::function<std::shared_ptr<Component>(BuildArena&)> create;
  size_t bytes = 0;  // what one takes from the arena
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(const std::string& field) const {
    for (auto& f : fields) {
      if (f.name == field) return &f;
    }
    return nullptr;
  }
  const OperationInfo* FindOperation(const std::string& operation) const {
    for (auto& o : operations) {
      if (o.name == operation) return &o;
    }
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  template <typename T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType type;
    type.name = name;
    type.create = [](BuildArena& arena) {
      return std::allocate_shared<T>(BuildArenaAllocator<T>(arena));
    };
    type.bytes = BuildArena::SharedBytes<T>();
    if constexpr (requires(Fields<T> & f) { T::DeclareFields(f); }) {
      Fields<T> fields;
      T::DeclareFields(fields);
      type.fields = fields.Take();
      type.operations = fields.TakeOperations();
    }
    types_[std::move(name)] = std::move(type);
    stamp_ = NextStamp();
  }
  const ComponentType* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

  // The scene file `sceneFile` ("Game.json") is refused unless it holds a component of type
  // `typeName` (the match controller, say).
  void RequireInScene(std::string sceneFile, std::string typeName) {
    requiredInScene_[std::move(sceneFile)].push_back(std::move(typeName));
    stamp_ = NextStamp();
  }
  const std::vector<std::string>& RequiredIn(const std::string& sceneFile) const {
    static const std::vector<std::string> none;
    auto it = requiredInScene_.find(sceneFile);
    return it == requiredInScene_.end() ? none : it->second;
  }

  // Tells this registry's types and requirements apart from those of any other registry and
  // from its own before a change: what was worked out from them (a scene's building plan)
  // holds while the stamp stays.
  uint64_t Stamp() const { return stamp_; }

  // The Update of type T only follows state that something else changes (input, a wait, an
  // event): run twice with nothing in between, the second time it changes nothing. Frames may
  // then be skipped around it (see Component::UpdateIdleUntil).
  template <typename T>
  void DeclareUpdateFollowsState() {
    DeclareUpdateIdleUntil<T>([](const T&) { return Component::kUpdateFollowsState; });
  }
  // For a type that cannot answer Component::UpdateIdleUntil itself: `idleUntil` answers for it.
  template <typename T>
  void DeclareUpdateIdleUntil(std::function<int64_t(const T&)> idleUntil) {
    static_assert(std::is_base_of_v<Component, T>);
    idleRuleOfType_.clear();
    ++idleRulesVersion_;
    updateIdleUntil_[std::type_index(typeid(T))] =
        [idleUntil = std::move(idleUntil)](const Component& component) {
          return idleUntil(static_cast<const T&>(component));
        };
  }
  // What the declaration of the component's type answers; 0 (every frame) when there is none.
  // Asked for many components in every frame a headless run considers skipping: the
  // declaration is found by the identity of the type, without comparing type names.
  int64_t UpdateIdleUntil(const Component& component) const {
    return AnswerIdleUntil(IdleRuleFor(component), component);
  }
  // The same in two steps, for a caller that asks of the same components frame after frame:
  // the declaration of the component's type (nullptr: none), which holds while
  // IdleRulesVersion stays, and its answer.
  using IdleRule = std::function<int64_t(const Component&)>;
  const IdleRule* IdleRuleFor(const Component& component) const {
    const std::type_info* type = &typeid(component);
    auto known = idleRuleOfType_.find(type);
    if (known == idleRuleOfType_.end()) {
      auto it = updateIdleUntil_.find(std::type_index(*type));
      known =
          idleRuleOfType_.emplace(type, it == updateIdleUntil_.end() ? nullptr : &it->second).first;
    }
    return known->second;
  }
  static int64_t AnswerIdleUntil(const IdleRule* rule, const Component& component) {
    return rule ? (*rule)(component) : 0;
  }
  uint64_t IdleRulesVersion() const { return idleRulesVersion_; }

 private:
  static uint64_t NextStamp() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }

  uint64_t stamp_ = NextStamp();
  std::map<std::string, ComponentType, std::less<>> types_;
  std::map<std::string, std::vector<std::string>, std::less<>> requiredInScene_;
  std::map<std::type_index, std::function<int64_t(const Component&)>> updateIdleUntil_;
  uint64_t idleRulesVersion_ = 0;
  mutable std::unordered_map<const std::type_info*, const std::function<int64_t(const Component&)>*>
      idleRuleOfType_;
};

}  // namespace platform
