#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle steps in this order:
// Awake (once, when the object is first active), OnEnable (each time it becomes active and
// enabled), Start (once, before its first Update), Update (once per frame while active and
// enabled), OnDisable (each time it stops being active and enabled), OnDestroy (once, when a
// component that woke is destroyed).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "platform/sequence.h"

namespace platform {

class SceneObject;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& gameObject() const { return *object_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a sequence owned by this component. Refused (empty handle, logged) while the
  // object is inactive, as the sequence could never be stepped.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  // For headless runs that skip the frames nobody would see change: the earliest real time (the
  // engine's nanoseconds) at which this component's Update could change anything, provided
  // nothing else happens meanwhile. 0: any frame may; kUpdateFollowsState: only after something
  // else changed. A component that does not answer is taken as its type is declared in the
  // registry (ComponentRegistry::DeclareUpdateFollowsState, DeclareUpdateIdleUntil), else as
  // needing every frame.
  static constexpr int64_t kUpdateFollowsState = INT64_MAX;
  static constexpr int64_t kNotAnswered = -1;
  virtual int64_t UpdateIdleUntil() const { return kNotAnswered; }
  // Whether the Update it runs is the one that does nothing (known after its first frame, or
  // at once when another component of its type was found so).
  bool UpdatesNothing() const { return updatesNothing_; }
  // Whether its Update is left out of the frames until ResumeUpdates.
  bool UpdatesPaused() const { return updatesPaused_; }

  // dynamic_cast<T*>(this), for the hot paths that ask every component of an object whether it
  // is a T (the interface's event handlers): a cast searches all of a type's bases, failing or
  // not. Where a T lies in a complete object is the same for every object of its type, so the
  // search is made once per type and its answer kept: no T, or how far from the component the
  // T part lies. Kept per thread: scenes are also built on other threads.
  template <typename T>
  T* As() {
    static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> placeInType;
    auto [place, added] = placeInType.try_emplace(&typeid(*this), kNotOfKind);
    if (added) {
      if (T* cast = dynamic_cast<T*>(this)) {
        place->second = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(this);
      }
    }
    if (place->second == kNotOfKind) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + place->second);
  }
  template <typename T>
  bool Is() {
    return As<T>() != nullptr;
  }

 protected:
  // For an Update that has nothing to do until the component itself is called on to start
  // something: it leaves the frames' updates until resumed, and the first update to reach it
  // after that runs it (this frame's, when it has not passed the component yet). Neither
  // counts as a change for the idle frames: only the component's own Update is affected.
  void PauseUpdates() { SetUpdatesPaused(true); }
  void ResumeUpdates() { SetUpdatesPaused(false); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { updatesNothing_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;

  // The types whose Update is the one that does nothing (no Update calls it from an override):
  // their components never join the engine's list of updates, however many a scene holds.
  // Kept per thread: a scene built on another thread while frames run asks its own (empty)
  // set, and its components of such types learn it at their first Update instead.
  static void NoteUpdatesNothing(const Component& component) {
    typesUpdatingNothing_.insert(&typeid(component));
  }
  static bool TypeUpdatesNothing(const Component& component) {
    return typesUpdatingNothing_.contains(&typeid(component));
  }
  static inline thread_local std::unordered_set<const std::type_info*> typesUpdatingNothing_;
  void SetUpdatesPaused(bool paused);
  // Enablings and disablings of components whose Update is the one that does nothing, counted
  // apart: such components are never among the engine's updates, whose list they leave as it is.
  static void NoteEnablingChanged(const Component& component) {
    if (component.updatesNothing_) ++enablingsUpdatingNothing_;
  }
  static inline uint64_t enablingsUpdatingNothing_ = 0;
  static constexpr std::ptrdiff_t kNotOfKind = PTRDIFF_MIN;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyed_ = false;
  bool updatesNothing_ = false;
  bool updatesPaused_ = false;
  uint8_t uiParts_ = 0;  // which interface parts it is (SceneObject's UiPart), noted on attaching
  // Its place in its engine's list of updates, as of the list's last making (none: not there).
  uint32_t updaterPlace_ = UINT32_MAX;
};

// A reference to a component or object that reads as none once its target is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : target_(other.weak()), raw_(other.get()) {}

  // What lock().get() would answer, without the two atomic writes of a lock: references are
  // read on every frame's paths, and the pointer is not held on to either way.
  T* get() const { return target_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
  T* raw_ = nullptr;  // the target while it lives
};

}  // namespace platform
