#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle steps in this order:
// Awake (once, when the object is first active), OnEnable (each time it becomes active and
// enabled), Start (once, before its first Update), Update (once per frame while active and
// enabled), OnDisable (each time it stops being active and enabled), OnDestroy (once, when a
// component that woke is destroyed).

#include <memory>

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

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyed_ = false;
};

// A reference to a component or object that reads as none once its target is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()) {}

  T* get() const { return target_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
};

}  // namespace platform
