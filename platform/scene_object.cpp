#include "platform/scene_object.h"

#include <algorithm>
#include <array>
#include <span>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace platform {
namespace {

uint8_t CastUiPartsOf(const Component& component) {
  uint8_t parts = 0;
  if (dynamic_cast<const ui::Graphic*>(&component)) parts |= kGraphicPart;
  if (dynamic_cast<const ui::CanvasGroup*>(&component)) parts |= kCanvasGroupPart;
  if (dynamic_cast<const ui::RectMask*>(&component)) parts |= kRectMaskPart;
  if (dynamic_cast<const ui::Canvas*>(&component)) parts |= kCanvasPart;
  return parts;
}

// The parts are those of the component's own type: cast once per type, not per copy (a table
// attaches thousands of components). Kept per thread: scenes are also built on other threads.
uint8_t UiPartsOf(const Component& component) {
  static thread_local std::unordered_map<const std::type_info*, uint8_t> partsOfType;
  const std::type_info* type = &typeid(component);
  auto it = partsOfType.find(type);
  if (it == partsOfType.end()) it = partsOfType.emplace(type, CastUiPartsOf(component)).first;
  return it->second;
}

}  // namespace

SceneObject::SceneObject(std::string name, std::pmr::memory_resource* memory)
    : name_(std::move(name)), transform_(*this), components_(memory) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  if (engine_) engine_->NoteTagChanged();
}

bool SceneObject::activeInHierarchy() const {
  if (activeAnsweredAt_ != activationChanges_) {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
    activeAnsweredAt_ = activationChanges_;
  }
  return activeInHierarchy_;
}

void SceneObject::Wake(Component& component) {
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
  }
  if (component.enabled_ && !component.onEnableCalled_ && activeInHierarchy() &&
      !component.destroyed_) {
    component.onEnableCalled_ = true;
    NoteUpdateEligibilityChanged();
    Component::NoteEnablingChanged(component);
    component.OnEnable();
    if (!component.started_ && engine_) engine_->QueueStart(component);
  }
}

void SceneObject::RunActivation(bool becameActive) {
  if (engine_) engine_->NoteActivity();
  // Components are taken by index: a callback may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    auto component = components_[i];
    if (becameActive) {
      Wake(*component);
      continue;
    }
    if (component->onEnableCalled_) {
      component->onEnableCalled_ = false;
      NoteUpdateEligibilityChanged();
      Component::NoteEnablingChanged(*component);
      component->OnDisable();
    }
    // A hidden object steps no sequence, including those of its disabled components.
    if (engine_) engine_->Sequences().StopAllOwnedBy(component.get());
  }
  // A callback may move children: those there now are taken, in place for the few an object
  // usually has (a table activates hundreds of objects per match).
  constexpr size_t kInPlace = 16;
  std::array<SceneObject*, kInPlace> inPlace;
  std::vector<SceneObject*> onHeap;
  std::span<SceneObject* const> children;
  if (children_.size() <= kInPlace) {
    std::copy(children_.begin(), children_.end(), inPlace.begin());
    children = std::span(inPlace.data(), children_.size());
  } else {
    onHeap = children_;
    children = onHeap;
  }
  for (auto* child : children) {
    if (child->activeSelf_) child->RunActivation(becameActive);
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  NoteActivationChanged();
  if (live_ && wasActive != activeInHierarchy()) RunActivation(active);
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  component->object_ = this;
  if (Component::TypeUpdatesNothing(*component)) component->updatesNothing_ = true;
  component->uiParts_ = UiPartsOf(*component);
  uiParts_ |= component->uiParts_;
  Component& attached = *component;
  components_.push_back(std::move(component));
  if (engine_) engine_->NoteObjectsChanged();
  if (live_ && activeInHierarchy()) Wake(attached);
}

void SceneObject::Reserve(size_t components, size_t children) {
  components_.reserve(components);
  children_.reserve(children);
}

void SceneObject::Detach() {
  if (!parent_) return;
  LeaveParent();
  NoteActivationChanged();
}

void SceneObject::LeaveParent() {
  // The caller notes whether this object stays at the root: it is moved on, or it goes.
  if (engine_) engine_->NoteParentChanged(false);
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == this) return;
  for (SceneObject* up = parent; up; up = up->parent_) {
    if (up == this) return;  // would make a cycle
  }
  // Worked out only when kept: a scene being built parents every object without it.
  glm::vec3 worldPosition(0.0f);
  glm::quat worldRotation(1.0f, 0.0f, 0.0f, 0.0f);
  if (worldPositionStays) {
    worldPosition = transform_.position();
    worldRotation = transform_.rotation();
  }
  const bool wasActive = activeInHierarchy();
  const bool willBeActive = activeSelf_ && (!parent || parent->activeInHierarchy());
  const bool wasRoot = parent_ == nullptr;
  if (parent_) LeaveParent();
  parent_ = parent;
  // A move that leaves this object shown as it was (a card from the hand to a pile, a dragged
  // card to the root again at every move) leaves every answer of activeInHierarchy standing,
  // its own and those under it; counting it as a change would have them all asked again.
  if (willBeActive != wasActive) NoteActivationChanged();
  if (engine_) engine_->NoteParentChanged(wasRoot != (parent == nullptr));
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  if (live_ && wasActive != activeInHierarchy()) RunActivation(!wasActive);
}

void SceneObject::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  NoteLookupsChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

size_t SceneObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* child : current->children_) {
      if (child->name_ == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::DontDestroyOnLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Counted even when it changes nothing yet: what was found among enabled components is
  // looked for again.
  SceneObject::NoteUpdateEligibilityChanged();
  if (!object_ || !object_->live_ || !object_->activeInHierarchy() || destroyed_) return;
  if (object_->engine_) object_->engine_->NoteActivity();
  if (enabled) {
    object_->Wake(*this);
  } else if (onEnableCalled_) {
    onEnableCalled_ = false;
    SceneObject::NoteUpdateEligibilityChanged();
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && !destroyed_ && object_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!object_ || !object_->activeInHierarchy() || destroyed_) {
    log::Write("A sequence could not be started because its object is inactive");
    return {};
  }
  Engine& engine = Engine::Current();
  return engine.Sequences().Start(this, std::move(sequence), engine.Time().gameNanos,
                                  engine.Time().frameCount);
}

void Component::StopSequence(SequenceHandle handle) {
  if (auto* engine = Engine::CurrentOrNull()) engine->Sequences().Stop(handle);
}

void Component::StopAllSequences() {
  if (auto* engine = Engine::CurrentOrNull()) engine->Sequences().StopAllOwnedBy(this);
}

}  // namespace platform
