#include "platform/engine.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/run_ahead.h"
#include "platform/scene_loader.h"

namespace platform {
namespace {
Engine* gCurrent = nullptr;
AssetCache& Assets() {
  static AssetCache cache;
  return cache;
}
// Templates, read, parsed and checked once per run: a table view makes dozens of copies of
// each. Kept by name and by where the file came from, as the asset cache is, and found without
// spelling out a file name or a key (a match makes sixty copies).
struct Template {
  std::string root;
  std::string fileName;
  DigestedScene scene;
};
const Template& TemplateNamed(const std::string& templateName) {
  static std::map<std::string, std::vector<std::unique_ptr<Template>>, std::less<>> templates;
  const std::string& root = assets::Root();
  auto& kept = templates[templateName];
  for (const auto& entry : kept) {
    if (entry->root == root) return *entry;
  }
  std::string fileName = "templates/" + templateName + ".json";
  auto text = assets::Read(fileName);
  if (!text) throw SceneError(fileName + ": cannot be read");
  DigestedScene scene(ParseScene(fileName, *text));
  kept.push_back(std::make_unique<Template>(Template{root, fileName, std::move(scene)}));
  return *kept.back();
}
}  // namespace

Engine::Engine(EngineOptions options) : previous_(gCurrent) {
  if (options.virtualClock) {
    auto clock = std::make_unique<VirtualClock>(options.framesPerSecond);
    virtualClock_ = clock.get();
    skipIdleFrames_ = options.skipIdleFrames;
    clock_ = std::move(clock);
  } else {
    clock_ = std::make_unique<WallClock>();
  }
  gCurrent = this;
}

Engine::~Engine() {
  // A scene still being built ahead uses the registry and goes while the engine is whole.
  if (builtAhead_.valid()) builtAhead_.get();
  // Objects go first, so that their OnDestroy can cancel what they started; then every
  // pending wait fails and its chain unwinds; then the sequences are freed.
  std::vector<SceneObject*> roots = RootObjects();
  for (auto* root : roots) DestroyNow(*root);
  objects_.clear();
  NoteMembershipChanged();
  realtime_.Shutdown();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
  return gCurrent;
}

namespace time {
float TimeScale() {
  return Engine::Current().Time().scale;
}
void SetTimeScale(float scale) {
  Engine::Current().SetTimeScale(scale);
}
float DeltaTime() {
  return static_cast<float>(NanosToSeconds(Engine::Current().Time().deltaNanos));
}
float UnscaledDeltaTime() {
  return static_cast<float>(NanosToSeconds(Engine::Current().Time().unscaledDeltaNanos));
}
double GameTime() {
  return NanosToSeconds(Engine::Current().Time().gameNanos);
}
double RealTime() {
  return NanosToSeconds(Engine::Current().Time().realNanos);
}
int64_t FrameCount() {
  return Engine::Current().Time().frameCount;
}
}  // namespace time

void Engine::RunFrame() {
  int64_t now = clock_->AdvanceToNextFrame();
  time_.unscaledDeltaNanos = now - time_.realNanos;
  time_.realNanos = now;
  time_.deltaNanos =
      static_cast<int64_t>(static_cast<double>(time_.unscaledDeltaNanos) * time_.scale);
  time_.gameNanos += time_.deltaNanos;
  ++time_.frameCount;
  activityAtFrameStart_ = Activity();

  if (phases_.input) phases_.input();
  activityAfterInput_ = Activity();
  RunUpdates();
  activity_ += fromOtherThreads_->RunPosted();
  activity_ += realtime_.RunDue(time_.realNanos);
  sequences_.StepFrame(time_.gameNanos, time_.frameCount);
  if (phases_.tweens) phases_.tweens();
  if (phases_.draw) phases_.draw();
  sequences_.StepEndOfFrame(time_.gameNanos, time_.frameCount);
  FlushDestroyed();
  if (pendingScene_) {
    ++activity_;
    SceneRequest request = std::move(*pendingScene_);
    pendingScene_.reset();
    try {
      if (request.text) {
        LoadSceneFromText(request.name, *request.text);
      } else {
        LoadSceneNow(request.name);
      }
    } catch (const SceneError& e) {
      log::Write(std::string("Scene not loaded: ") + e.what());
    }
  }
}

void Engine::RunFor(double seconds) {
  int64_t end = time_.realNanos + SecondsToNanos(seconds);
  while (time_.realNanos < end && !quitRequested_) {
    SkipIdleFrames(end);
    RunFrame();
  }
}

int64_t Engine::Wake(bool askInputAndDraw) const {
  // The last frame, or what ran after it, changed something the next updates may react to.
  // What its input phase changed, its own updates and later phases have seen already: only a
  // headless run, which answers for its input, may leave that out (a window's events also
  // stand for changes it does not see, its size and focus).
  if (Activity() != (askInputAndDraw ? activityAfterInput_ : activityAtFrameStart_)) return 0;
  if (pendingScene_ || !pendingStart_.empty() || !destroyQueue_.empty()) return 0;
  if (fromOtherThreads_->PendingCount() > 0 || sequences_.WaitsForAFrame()) return 0;
  int64_t wake = realtime_.NextDue().value_or(kNoWake);
  if (wake <= time_.realNanos) return 0;
  if (const int64_t due = sequences_.NextSecondsDue(); due != kNoWake) {
    // Game time keeps pace with real time at scale 1 and stands still at 0; any other scale
    // would need the frames' own rounding, so those frames all run.
    if (time_.scale == 1.0f) {
      wake = std::min(wake, time_.realNanos + std::max<int64_t>(due - time_.gameNanos, 0));
    } else if (time_.scale != 0.0f) {
      return 0;
    }
  }
  auto phaseWake = [](const std::function<void()>& phase, const std::function<int64_t()>& wake) {
    if (!phase) return kNoWake;
    return wake ? wake() : 0;
  };
  wake = std::min(wake, phaseWake(phases_.tweens, phases_.tweensWake));
  if (askInputAndDraw) {
    wake = std::min({wake, phaseWake(phases_.input, phases_.inputWake),
                     phaseWake(phases_.draw, phases_.drawWake)});
  }
  if (wake <= time_.realNanos) return 0;
  return std::min(wake, ComponentsWake());
}

int64_t Engine::ComponentsWake() const {
  int64_t wake = kNoWake;
  const std::vector<Updater>& updaters = Updaters();
  for (uint32_t index : Runnable()) {
    const Updater& updater = updaters[index];
    const Component& component = *updater.component;
    if (component.UpdatesNothing()) continue;
    int64_t due = component.UpdateIdleUntil();
    if (due == Component::kNotAnswered) {
      due = ComponentRegistry::AnswerIdleUntil(updater.idleRule, component);
    }
    if (due <= time_.realNanos) return 0;
    wake = std::min(wake, due);
  }
  return wake;
}

int64_t Engine::SkipIdleFrames(int64_t callerWake) {
  if (!skipIdleFrames_ || !virtualClock_ || quitRequested_) return 0;
  return SkipBefore(std::min(callerWake, NextWake()));
}

int64_t Engine::SkipBefore(int64_t wake) {
  if (wake == kNoWake) return 0;  // nothing waits for time: the caller keeps the pace
  return SkipThrough(virtualClock_->FirstFrameAtOrAfter(wake) - 1);  // the last idle frame
}

bool Engine::SkipIdleFramesThrough(int64_t callerWake) {
  if (!skipIdleFrames_ || !virtualClock_ || quitRequested_) return false;
  const int64_t engineWake = NextWake();
  const int64_t callerFrame = virtualClock_->FirstFrameAtOrAfter(callerWake);
  // The caller's frame changes nothing when the engine's first frame with anything due comes
  // later; a frame due now (0) or already run leaves nothing to skip through.
  if (callerWake >= engineWake || callerFrame <= virtualClock_->Frame() ||
      (engineWake != kNoWake && virtualClock_->FirstFrameAtOrAfter(engineWake) <= callerFrame)) {
    SkipBefore(std::min(callerWake, engineWake));
    return false;
  }
  return SkipThrough(callerFrame) > 0;
}

int64_t Engine::SkipThrough(int64_t last) {
  const int64_t current = virtualClock_->Frame();
  if (last <= current) return 0;
  // Time as the idle frames would have left it.
  const int64_t lastTime = virtualClock_->TimeOfFrame(last);
  if (time_.scale == 1.0f) time_.gameNanos += lastTime - time_.realNanos;
  time_.unscaledDeltaNanos = lastTime - virtualClock_->TimeOfFrame(last - 1);
  time_.deltaNanos =
      static_cast<int64_t>(static_cast<double>(time_.unscaledDeltaNanos) * time_.scale);
  time_.realNanos = lastTime;
  skipped_ = {time_.frameCount + 1, time_.frameCount + (last - current), current + 1, time_.scale};
  time_.frameCount += last - current;
  virtualClock_->SkipTo(last);
  if (phases_.tweensCatchUp) phases_.tweensCatchUp();
  return last - current;
}

int64_t Engine::SkippedFrameDeltaNanos(int64_t frameCount) const {
  if (!virtualClock_ || frameCount < skipped_.first || frameCount > skipped_.last) return 0;
  const int64_t frame = skipped_.clockFrameOfFirst + (frameCount - skipped_.first);
  const int64_t unscaled =
      virtualClock_->TimeOfFrame(frame) - virtualClock_->TimeOfFrame(frame - 1);
  // As the frame would have scaled it.
  return static_cast<int64_t>(static_cast<double>(unscaled) * skipped_.scale);
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  int64_t end = time_.realNanos + SecondsToNanos(maxSeconds);
  while (!done()) {
    if (time_.realNanos >= end || quitRequested_) return false;
    RunFrame();
  }
  return true;
}

void Engine::RunUpdates() {
  auto starting = std::move(pendingStart_);
  pendingStart_.clear();
  if (!starting.empty()) ++activity_;
  for (auto& weak : starting) {
    auto component = weak.lock();
    if (!component || component->started_ || !component->isActiveAndEnabled()) continue;
    // An object destroyed before its first frame (a singleton's copy, say) never starts.
    if (component->gameObject().destroyRequested_) continue;
    component->started_ = true;
    SceneObject::NoteUpdateEligibilityChanged();
    component->Start();
  }
  // Objects made during the updates join next frame, and nothing is freed before the end of
  // the frame: the list stays as it is until the next frame's updates.
  const std::vector<Updater>& updaters = Updaters();
  bool foundIdle = false;
  auto update = [&](Component& component) {
    component.Update();
    if (component.UpdatesNothing()) {
      foundIdle = true;
      Component::NoteUpdatesNothing(component);
    }
  };
  // The updaters that may run, while no Update changes which may; after one does, each of the
  // rest is asked in its turn.
  const std::vector<uint32_t>& runnable = Runnable();
  const std::array<uint64_t, 3> version = runnableVersion_;
  size_t asked = 0;  // the updaters before this one were run or would not have been
  bool changed = false;
  for (uint32_t index : runnable) {
    if (!SameCounts(RunnableVersion(), version)) {
      changed = true;
      break;
    }
    update(*updaters[index].component);
    asked = index + 1;
  }
  if (changed) {
    for (size_t i = asked; i < updaters.size(); ++i) {
      if (MayRun(updaters[i])) update(*updaters[i].component);
    }
  }
  // Components found to have nothing to update leave the list.
  if (foundIdle) ++idleFound_;
}

const std::vector<Engine::Updater>& Engine::Updaters() const {
  const std::array<uint64_t, 3> version{objectsVersion_, idleFound_, registry_.IdleRulesVersion()};
  if (SameCounts(updatersVersion_, version)) return updaters_;
  if (version[0] == updatersVersion_[0] && version[2] == updatersVersion_[2]) {
    // The same objects and components, some found to update nothing since (which they then do
    // for good): those leave, the rest keep their order.
    std::erase_if(updaters_,
                  [](const Updater& updater) { return updater.component->UpdatesNothing(); });
    for (size_t i = 0; i < updaters_.size(); ++i) {
      updaters_[i].component->updaterPlace_ = static_cast<uint32_t>(i);
    }
  } else {
    updaters_.clear();
    for (const auto& object : objects_) {
      for (const auto& component : object->components_) {
        if (!component->UpdatesNothing()) {
          component->updaterPlace_ = static_cast<uint32_t>(updaters_.size());
          updaters_.push_back({object.get(), component.get(), registry_.IdleRuleFor(*component)});
        }
      }
    }
  }
  updatersVersion_ = version;
  ++updatersBuilt_;
  return updaters_;
}

bool Engine::MayRun(const Updater& updater) {
  // The component's own flags first: most of those that may not run are on hidden objects, and
  // asking them spares a walk up the hierarchy.
  const Component& component = *updater.component;
  if (!component.started_ || !component.onEnableCalled_ || component.updatesPaused_) return false;
  const SceneObject& object = *updater.object;
  return object.live_ && !object.destroyRequested_ && object.activeInHierarchy();
}

const std::vector<uint32_t>& Engine::Runnable() const {
  const std::vector<Updater>& updaters = Updaters();
  if (SameCounts(runnableVersion_, RunnableVersion())) return runnable_;
  if (!MendRunnable()) {
    runnable_.clear();
    for (size_t i = 0; i < updaters.size(); ++i) {
      if (MayRun(updaters[i])) runnable_.push_back(static_cast<uint32_t>(i));
    }
  }
  toggledPauses_.clear();
  runnableVersion_ = RunnableVersion();
  return runnable_;
}

bool Engine::MendRunnable() const {
  const std::array<uint64_t, 3> now = RunnableVersion();
  if (now[0] != runnableVersion_[0] || now[1] != runnableVersion_[1]) return false;
  // Only pauses and resumes: only their components may have joined or left.
  for (Component* component : toggledPauses_) {
    const uint32_t place = component->updaterPlace_;
    if (place >= updaters_.size() || updaters_[place].component != component) continue;
    auto at = std::lower_bound(runnable_.begin(), runnable_.end(), place);
    const bool listed = at != runnable_.end() && *at == place;
    const bool runs = MayRun(updaters_[place]);
    if (runs && !listed) runnable_.insert(at, place);
    if (!runs && listed) runnable_.erase(at);
  }
  return true;
}

void Component::SetUpdatesPaused(bool paused) {
  if (updatesPaused_ == paused) return;
  updatesPaused_ = paused;
  if (object_ && object_->engine_) {
    object_->engine_->NotePauseToggled(*this);
  } else {
    SceneObject::NoteUpdateEligibilityChanged();
  }
}

void Engine::QueueStart(Component& component) {
  pendingStart_.push_back(component.weak_from_this());
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  ++activity_;
  auto object = std::make_shared<SceneObject>(std::move(name));
  object->engine_ = this;
  object->live_ = true;
  SceneObject::NoteUpdateEligibilityChanged();
  if (parent) object->SetParent(parent, false);
  Register(std::move(object));
  NoteMembershipChanged();
  return *objects_.back();
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  SceneObject::NoteUpdateEligibilityChanged();
  SceneObject::NoteLookupsChanged();
  destroyQueue_.push_back(object.weak_from_this());
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy more; go on until the queue stays empty.
  while (!destroyQueue_.empty()) {
    ++activity_;
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& weak : queue) {
      if (auto object = weak.lock()) DestroyNow(*object);
    }
  }
}

void Engine::DestroyNow(SceneObject& root) {
  auto keep = root.shared_from_this();
  if (root.live_ && root.activeInHierarchy()) {
    root.live_ = false;  // no re-activation from callbacks while going away
    root.activeSelf_ = true;
    SceneObject::NoteActivationChanged();
    root.RunActivation(false);
  }
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (auto* child : o->children_) stack.push_back(child);
  }
  SceneObject::NoteUpdateEligibilityChanged();
  for (auto* o : tree) {
    o->live_ = false;
    o->destroyRequested_ = true;
    for (auto& component : o->components_) {
      sequences_.StopAllOwnedBy(component.get());
      if (component->destroyed_) continue;
      component->destroyed_ = true;
      if (component->awoken_) component->OnDestroy();
    }
  }
  root.Detach();
  Unregister(tree);
}

void Engine::Register(std::shared_ptr<SceneObject> object) {
  object->registeredAs_ = ++lastRegistered_;
  objects_.push_back(std::move(object));
}

void Engine::Unregister(const std::vector<SceneObject*>& tree) {
  // The list stays in creation order (the update order), which is the order of registeredAs_:
  // the tree's objects are marked, and one pass from the earliest of them closes the gaps. An
  // object of the tree that is not in the list (none is, as things are) keeps its mark, which
  // nothing reads.
  uint64_t earliestOrder = UINT64_MAX;
  for (SceneObject* object : tree) {
    object->unregistering_ = true;
    earliestOrder = std::min(earliestOrder, object->registeredAs_);
  }
  auto earliest =
      std::lower_bound(objects_.begin(), objects_.end(), earliestOrder,
                       [](const auto& p, uint64_t order) { return p->registeredAs_ < order; });
  // The mark is cleared while the object is surely still there: erasing may free it.
  auto leaving = [](const std::shared_ptr<SceneObject>& p) {
    return std::exchange(p->unregistering_, false);
  };
  objects_.erase(std::remove_if(earliest, objects_.end(), leaving), objects_.end());
  NoteMembershipChanged();
}

SceneObject* Engine::Find(std::string_view path) const {
  // Headless runs look for the same few paths after every frame, and most frames change
  // nothing a path's answer depends on.
  const std::pair<uint64_t, uint64_t> version{HierarchyVersion(), SceneObject::LookupChanges()};
  for (const FoundPath& found : foundPaths_) {
    if (found.version == version && found.path == path) return found.object;
  }
  FoundPath& slot = foundPaths_[nextFoundPath_];
  nextFoundPath_ = (nextFoundPath_ + 1) % foundPaths_.size();
  slot.path.assign(path);
  slot.object = FindNow(path);
  slot.version = version;
  return slot.object;
}

SceneObject* Engine::FindNow(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // Asked every frame by headless runs: only the few root objects are looked at.
  for (SceneObject* object : Roots()) {
    if (object->destroyRequested_ || object->name() != rootName) continue;
    if (slash == std::string_view::npos) return object;
    if (auto* found = object->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  const std::pair<uint64_t, uint64_t> version{membershipVersion_, tagsVersion_};
  if (taggedVersion_ != version) {
    tagged_.clear();
    for (auto& object : objects_) {
      if (!object->tag().empty()) tagged_.push_back(object.get());
    }
    taggedVersion_ = version;
  }
  std::vector<SceneObject*> found;
  auto consider = [&](SceneObject* object) {
    if (object->tag() == tag && object->activeInHierarchy() && !object->destroyRequested_) {
      found.push_back(object);
    }
  };
  // The untagged are not in the index.
  if (tag.empty()) {
    for (auto& object : objects_) consider(object.get());
    return found;
  }
  for (SceneObject* object : tagged_) consider(object);
  return found;
}

std::vector<SceneObject*> Engine::RootObjects() const {
  return Roots();
}

const std::vector<SceneObject*>& Engine::Roots() const {
  const std::pair<uint64_t, uint64_t> version{membershipVersion_, rootsMoved_};
  if (rootsVersion_ != version) {
    roots_.clear();
    for (auto& object : objects_) {
      if (!object->parent_) roots_.push_back(object.get());
    }
    rootsVersion_ = version;
  }
  return roots_;
}

void Engine::DestroyAllObjects() {
  for (auto* root : RootObjects()) DestroyNow(*root);
  FlushDestroyed();
}

void Engine::LoadScene(std::string name) {
  pendingScene_ = SceneRequest{std::move(name), std::nullopt};
}

void Engine::ReloadScene() {
  if (!activeScene_.empty()) pendingScene_ = SceneRequest{activeScene_, activeSceneText_};
}

void Engine::LoadSceneNow(const std::string& name) {
  std::string fileName = "scenes/" + name + ".json";
  auto text = assets::Read(fileName);
  if (!text) throw SceneError(fileName + ": cannot be read");
  BuildAndReplace(name, *text, std::nullopt);
}

void Engine::LoadSceneFromText(const std::string& name, const std::string& text) {
  BuildAndReplace(name, text, text);
}

void Engine::BuildSceneAhead(const std::string& name) {
  if (builtAhead_.valid()) builtAhead_.get();
  builtAhead_ = RunAhead([this, name] {
    BuiltAhead built{name, {}, {}};
    try {
      if (auto text = assets::Read("scenes/" + name + ".json")) {
        built.text = std::move(*text);
        built.objects = BuildScene(name + ".json", built.text, registry_, Assets());
      }
    } catch (const std::exception&) {
      built.objects.clear();  // refused: the load builds it again and says why
    }
    return built;
  });
}

std::vector<std::shared_ptr<SceneObject>> Engine::TakeBuiltAhead(const std::string& name,
                                                                 const std::string& text) {
  if (!builtAhead_.valid()) return {};
  BuiltAhead built = builtAhead_.get();
  if (built.name != name || built.text != text) return {};
  return std::move(built.objects);
}

SceneObject& Engine::Instantiate(const std::string& templateName, SceneObject* parent,
                                 bool active) {
  const Template& found = TemplateNamed(templateName);
  const std::string& fileName = found.fileName;
  auto objects = BuildFromRecipe(fileName, found.scene.RecipeFor(fileName, registry_), Assets());
  auto roots = std::count_if(objects.begin(), objects.end(),
                             [](const auto& object) { return !object->parent(); });
  if (roots != 1) throw SceneError(fileName + ": a template holds exactly one object at its root");
  SceneObject& root = *objects.front();  // built before its children
  ++activity_;
  if (parent) root.SetParent(parent, false);
  if (!active) root.SetActive(false);
  for (auto& object : objects) {
    object->engine_ = this;
    object->live_ = true;
    Register(std::move(object));  // the engine's from now on
  }
  SceneObject::NoteUpdateEligibilityChanged();
  NoteMembershipChanged();
  if (root.activeInHierarchy()) root.RunActivation(true);
  return root;
}

void Engine::BuildAndReplace(const std::string& name, const std::string& text,
                             std::optional<std::string> keptText) {
  // The new scene is built and checked before the old one goes, so a refused scene leaves the
  // running one alone.
  auto objects = TakeBuiltAhead(name, text);
  if (objects.empty()) objects = BuildScene(name + ".json", text, registry_, Assets());
  for (auto* root : RootObjects()) {
    if (!root->persistent_) DestroyNow(*root);
  }
  FlushDestroyed();
  activeScene_ = name;
  activeSceneText_ = std::move(keptText);
  Adopt(std::move(objects));
  // Objects that removed themselves while waking go now, before any of them starts.
  FlushDestroyed();
}

void Engine::Adopt(std::vector<std::shared_ptr<SceneObject>> objects) {
  ++activity_;
  for (auto& object : objects) {
    object->engine_ = this;
    object->live_ = true;
    Register(object);
  }
  SceneObject::NoteUpdateEligibilityChanged();
  NoteMembershipChanged();
  for (auto& object : objects) {
    if (!object->parent_ && object->activeSelf_ && !object->destroyRequested_) {
      object->RunActivation(true);
    }
  }
}

}  // namespace platform
