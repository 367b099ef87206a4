#pragma once
// An object of a scene: a name, a tag, a layer, an active switch, a place in the hierarchy, a
// transform and its components. Objects are owned by the engine; hold them through Ref.

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace platform {

class Engine;

// The kinds of component the interface walks ask about on every object of every frame and
// every pointer move (the walks live in platform/ui). They are noted once, as a component is
// attached, so that the walks neither cast nor allocate.
enum UiPart : uint8_t {
  kGraphicPart = 1 << 0,
  kCanvasGroupPart = 1 << 1,
  kRectMaskPart = 1 << 2,
  kCanvasPart = 1 << 3,
};

// An object's components, in the order they were attached.
using ComponentList = std::pmr::vector<std::shared_ptr<Component>>;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // `memory` holds the list of components: a scene build gives its own.
  explicit SceneObject(std::string name,
                       std::pmr::memory_resource* memory = std::pmr::new_delete_resource());
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    NoteLookupsChanged();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Counts of changes of what is shown (activation, parents) and of what else decides whether
  // a component is updated (objects coming and going, components starting, enabled or
  // disabled): what was found among the objects shown and enabled holds while both stay.
  static uint64_t ActivationChanges() { return activationChanges_; }
  static uint64_t EligibilityChanges() { return eligibilityChanges_; }
  // Counts what changes a path's answer without changing the hierarchy (Engine::Find): a
  // rename, a move among siblings, a destruction asked for. Per thread: an object named on
  // another thread joins an engine later, which the engine counts itself.
  static uint64_t LookupChanges() { return lookupChanges_; }
  static void NoteLookupsChanged() { ++lookupChanges_; }
  // Hiding disables the components of this object and its children; showing enables them.
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Moves this object under `parent` (nullptr: the scene root) as its last child. With
  // worldPositionStays the world position and rotation are kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  void SetSiblingIndex(size_t index);
  size_t GetSiblingIndex() const;
  void SetAsLastSibling();
  // The descendant at a '/'-separated path of child names, or nullptr.
  SceneObject* Find(std::string_view path) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* typed = As<T>(c.get())) return typed;
    }
    return nullptr;
  }
  template <typename T>
  Ref<T> GetComponentRef() const {
    for (auto& c : components_) {
      if (auto* typed = As<T>(c.get())) return Ref<T>(std::shared_ptr<T>(c, typed));
    }
    return {};
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_) {
      if (auto* typed = As<T>(c.get())) found.push_back(typed);
    }
    return found;
  }
  // Components of this object and of all its descendants, depth first; with activeOnly,
  // inactive branches are skipped.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool activeOnly) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, activeOnly);
    return found;
  }
  const ComponentList& components() const { return components_; }

  // Which interface parts the components carry, all together and one by one (in the order of
  // components()).
  uint8_t uiParts() const { return uiParts_; }
  // Calls f(T*) for each component that is this part, in order, as GetComponents<T> would
  // list them. T must be the part's class (or one of its bases).
  template <typename T, typename F>
  void ForEachUiPart(UiPart part, F&& f) const {
    if (!(uiParts_ & part)) return;
    for (auto& c : components_) {
      if (c->uiParts_ & part) f(static_cast<T*>(c.get()));
    }
  }

  // Adds a component. On a live object it wakes and enables at once.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  void Attach(std::shared_ptr<Component> component);
  // Room for as many components and children as a scene is about to give this object.
  void Reserve(size_t components, size_t children);

  // Kept alive when another scene loads (applies to the object's root).
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }
  bool destroyRequested() const { return destroyRequested_; }
  bool live() const { return live_; }

 private:
  friend class Engine;
  friend class Component;
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool activeOnly) const {
    if (activeOnly && !activeInHierarchy()) return;
    for (auto* c : GetComponents<T>()) found.push_back(c);
    for (auto* child : children_) child->CollectInChildren<T>(found, activeOnly);
  }
  // The component as a T, or nullptr. A lookup mostly asks for a component's own class, which
  // its type tells at once; any other answer is the component's own, kept per type.
  template <typename T>
  static T* As(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
      if (typeid(*component) == typeid(T)) return static_cast<T*>(component);
    }
    return component->As<T>();
  }
  void Wake(Component& component);
  void RunActivation(bool becameActive);
  void Detach();
  // Off the parent's children, without counting it as a change of what is shown.
  void LeaveParent();
  // Whether any object is shown or hidden, or moved in the hierarchy, changes the answers of
  // activeInHierarchy (asked for every updater of every frame): a count of such changes tells
  // whether the answer kept holds.
  static void NoteActivationChanged() { ++activationChanges_; }
  static inline uint64_t activationChanges_ = 1;
  // The rest of what decides whether an object's component is updated in a frame (its object
  // comes or goes, a component starts or is enabled or disabled) is counted here: the engine
  // keeps the list of the components it updates while both counts stay.
  static void NoteUpdateEligibilityChanged() { ++eligibilityChanges_; }
  static inline uint64_t eligibilityChanges_ = 0;
  static inline thread_local uint64_t lookupChanges_ = 0;

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  mutable bool activeInHierarchy_ = true;  // the last answer
  mutable uint64_t activeAnsweredAt_ = 0;  // activationChanges_ when it was given
  bool persistent_ = false;
  bool destroyRequested_ = false;
  bool live_ = false;           // lifecycle callbacks run; false while a scene is being built
  bool unregistering_ = false;  // leaving the engine's list, for the moment it takes
  uint64_t registeredAs_ = 0;   // its place in the engine's list of objects (0: none yet)
  Engine* engine_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Transform transform_;
  ComponentList components_;
  uint8_t uiParts_ = 0;  // those of all the components together
};

}  // namespace platform
