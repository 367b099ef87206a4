#pragma once
// The host: owns the scene objects, the clock, the timer queue of real-time waits and the
// frame-stepped sequences, and runs the frame.
//
// The order of one frame (RunFrame), all on this one thread:
//   1. time: the clock advances; the last frame's duration, game time and real time update
//   2. input: pointer and key events are delivered
//   3. updates: Start for components that have not started, then Update for every active,
//      enabled component
//   4. real-time continuations: what other threads posted runs, then due waits and cancelled
//      waits resume
//   5. sequences: frame-stepped sequences whose wait is over resume
//   6. tweens
//   7. drawing
//   8. end-of-frame waits resume
//   9. deferred destruction: objects destroyed during the frame go away
//  10. a requested scene load replaces the current scene
// Only what existed when a phase began runs in that phase; what a phase starts waits its turn.

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/component_registry.h"
#include "platform/frame_thread_queue.h"
#include "platform/realtime.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace platform {

struct EngineOptions {
  bool virtualClock = true;
  int framesPerSecond = 60;  // of the virtual clock
  // Headless runs that nothing watches: SkipIdleFrames may move the virtual clock on past the
  // frames that would change nothing.
  bool skipIdleFrames = false;
};

// Phases that later layers plug in (input, tweens, drawing); empty ones are skipped. Each
// layer that plugs in a phase also says when it next needs a frame (for SkipIdleFrames): the
// earliest real time in nanoseconds, 0 for the very next frame, kNoWake for never. A phase
// without that answer needs every frame.
struct FramePhases {
  std::function<void()> input;
  std::function<void()> tweens;
  std::function<void()> draw;
  std::function<int64_t()> inputWake;
  std::function<int64_t()> tweensWake;
  std::function<int64_t()> drawWake;
  // After frames were skipped: the tweens set what the last skipped frame's step would have.
  std::function<void()> tweensCatchUp;
};

// A wake-up time that never comes.
constexpr int64_t kNoWake = INT64_MAX;

// Whether two sets of change counts agree, entry by entry: std::array's == goes through
// memcmp, which costs more than these few compares on the paths asked every frame.
template <size_t N>
constexpr bool SameCounts(const std::array<uint64_t, N>& a, const std::array<uint64_t, N>& b) {
  for (size_t i = 0; i < N; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there is one at a time.
  static Engine& Current();
  static Engine* CurrentOrNull();

  void RunFrame();
  // Runs frames until `seconds` of real time have passed (virtual clock) or quit is asked.
  void RunFor(double seconds);
  // Runs frames until `done` answers true; false if `maxSeconds` of real time passed first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);

  // Between frames, on the virtual clock with skipIdleFrames: when nothing would change before
  // `callerWake` (the real time of the caller's own next step) or before anything of the
  // engine's comes due, the clock moves on so that the next frame is the first one at or after
  // that time, as the frames in between would have left it (the same times, frame counts and
  // game time). Returns how many frames were skipped. When in doubt it skips nothing.
  int64_t SkipIdleFrames(int64_t callerWake = kNoWake);
  // As SkipIdleFrames, and the first frame at or after `callerWake` is skipped too when it
  // would also change nothing (nothing of the engine's is due by then): the caller then acts as
  // after that frame, without running it. True when it was skipped; otherwise the frames before
  // it were skipped as SkipIdleFrames does, and the caller runs the next frame itself.
  bool SkipIdleFramesThrough(int64_t callerWake);
  // The earliest real time at which a frame could change anything, judged after the last one:
  // 0 when the next frame may; kNoWake when nothing is waiting for time at all.
  int64_t NextWake() const { return Wake(true); }
  // For a loop that answers for its own input and drawing and sleeps until input comes (a
  // window's): as NextWake, with the input and draw phases left out. Real-time waits, sequence
  // steps, tweens and the components' updates all count; a component that has not said when it
  // acts makes it 0.
  int64_t NextFrameNeededAt() const { return Wake(false); }
  bool SkipsIdleFrames() const { return skipIdleFrames_; }
  // For an update that only moves what is drawn and so lets frames be skipped around it: the
  // scaled duration in nanoseconds that the frame numbered `frameCount` (one of those skipped
  // just before this frame) would have had; 0 for a frame that was not skipped.
  int64_t SkippedFrameDeltaNanos(int64_t frameCount) const;
  // Something changed that the frames' updates may still react to (activations, enabling).
  void NoteActivity() { ++activity_; }

  const FrameTime& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.scale = scale; }
  bool HasVirtualClock() const { return clock_->IsVirtual(); }

  // Objects made by code; live at once, under `parent` or at the scene root.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Destruction is deferred to the end of the frame.
  void Destroy(SceneObject& object);
  // The object with this name at the root, or the object at a '/'-separated path (active or
  // not; objects going away are skipped). On the frame thread: it keeps its last answers.
  SceneObject* Find(std::string_view path) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  std::vector<SceneObject*> RootObjects() const;
  // The same without the copy; it holds until objects come or go or change parents.
  const std::vector<SceneObject*>& Roots() const;
  // Changes whenever objects come or go, gain components or change parents: what was found by
  // walking the hierarchy holds while it stays the same.
  uint64_t HierarchyVersion() const { return objectsVersion_ + parentsVersion_; }
  // Changes whenever objects come or go, gain components, or come to the root or leave it:
  // what was found among the root objects holds while it stays the same.
  uint64_t RootsVersion() const { return objectsVersion_ + rootsMoved_; }

  // Scenes are data: assets/scenes/<name>.json. Loading replaces every object that is not
  // kept alive across loads; it happens at the end of the frame. A reload builds the active
  // scene again from where it came from: its file, or the text it was built from.
  void LoadScene(std::string name);
  void ReloadScene();
  // Loads at once, between frames only (start-up and tests): inside a frame use LoadScene.
  // Throws SceneError when the scene is refused.
  void LoadSceneNow(const std::string& name);
  // Builds a scene from its text at once, under the given name.
  void LoadSceneFromText(const std::string& name, const std::string& text);
  // Reads and builds a scene on another thread while this one waits for something else (the
  // window opening); the next LoadSceneNow of it takes what was built, when its file still
  // reads the same. Until then nothing else may build, register components or load scenes.
  // A scene refused there is built again by that load, which says why.
  void BuildSceneAhead(const std::string& name);

  // Templates are data too: assets/templates/<name>.json, in the scene format with exactly one
  // object at its root, checked as a scene is; its references resolve within the template.
  // The copy is made under `parent` (nullptr: the scene root), live at once, and goes with the
  // scene. Throws SceneError when the template is refused. A copy made hidden (active false)
  // is as one hidden right after it was made, except that its components wake only when it is
  // first shown: a pile of hidden copies costs no wakes and sleeps.
  SceneObject& Instantiate(const std::string& templateName, SceneObject* parent = nullptr,
                           bool active = true);
  const std::string& ActiveSceneName() const { return activeScene_; }

  // Destroys every object, kept ones too, at once (between frames: shutting a host down while
  // the systems its objects lean on are still there).
  void DestroyAllObjects();

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  ComponentRegistry& Registry() { return registry_; }
  RealtimeScheduler& Realtime() { return realtime_; }
  // For other threads: what they post runs on this engine's frame thread.
  const std::shared_ptr<FrameThreadQueue>& FromOtherThreads() const { return fromOtherThreads_; }
  SequenceRunner& Sequences() { return sequences_; }
  FramePhases& Phases() { return phases_; }

  size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  friend class Component;

  void RunUpdates();
  // The components whose Update may do something, in update order (by object, then by
  // component), brought up to date when objects or their components came or went.
  struct Updater {
    SceneObject* object;
    Component* component;
    const ComponentRegistry::IdleRule* idleRule;  // its type's declaration, if any
  };
  const std::vector<Updater>& Updaters() const;
  // Of those, the ones whose Update runs as things stand (their objects shown and not going
  // away, the components started and enabled), as places in Updaters(): most frames change
  // none of that, and the frame's loop then reads only these.
  const std::vector<uint32_t>& Runnable() const;
  // Changes whenever Runnable may. Showing or hiding objects need not be counted: a live
  // object's components are enabled (OnEnable) only while it is shown, and whatever shows or
  // hides it enables or disables them, which counts unless they have no Update to run. Pauses
  // and resumes are counted apart (the last entry): when nothing else changed, the list is
  // mended for the few components they concern rather than made again.
  std::array<uint64_t, 3> RunnableVersion() const {
    return {updatersBuilt_, SceneObject::eligibilityChanges_ - Component::enablingsUpdatingNothing_,
            pausesToggled_};
  }
  // A component of this engine was paused or resumed.
  void NotePauseToggled(Component& component) {
    ++pausesToggled_;
    toggledPauses_.push_back(&component);
  }
  // Brings runnable_ up to date for the components paused or resumed since it was made, when
  // nothing else changed; false when it must be made again.
  bool MendRunnable() const;
  static bool MayRun(const Updater& updater);
  void NoteObjectsChanged() { ++objectsVersion_; }
  // Objects came or went (not only components).
  void NoteMembershipChanged() {
    ++membershipVersion_;
    ++objectsVersion_;
  }
  // rootsChanged: an object came to the root or left it.
  void NoteParentChanged(bool rootsChanged) {
    ++parentsVersion_;
    if (rootsChanged) ++rootsMoved_;
  }
  void NoteTagChanged() { ++tagsVersion_; }
  void FlushDestroyed();
  void DestroyNow(SceneObject& root);
  struct SceneRequest {
    std::string name;
    std::optional<std::string> text;  // set for scenes built from text rather than a file
  };
  void BuildAndReplace(const std::string& name, const std::string& text,
                       std::optional<std::string> keptText);
  // What BuildSceneAhead built of `name` from `text`; nothing when it built something else or
  // nothing. Waits for it.
  std::vector<std::shared_ptr<SceneObject>> TakeBuiltAhead(const std::string& name,
                                                           const std::string& text);
  void Adopt(std::vector<std::shared_ptr<SceneObject>> objects);
  void QueueStart(Component& component);
  // Into objects_, after every object there now.
  void Register(std::shared_ptr<SceneObject> object);
  void Unregister(const std::vector<SceneObject*>& tree);

  int64_t Wake(bool askInputAndDraw) const;
  int64_t ComponentsWake() const;
  // Changes counted so far, sequences run included.
  uint64_t Activity() const { return activity_ + sequences_.RunsSoFar(); }
  SceneObject* FindNow(std::string_view path) const;
  // Skips the idle frames before `wake` (the earliest real time anything acts).
  int64_t SkipBefore(int64_t wake);
  // Moves the virtual clock on to `last` (a frame after the current one), as the frames up to
  // it would have left the time; returns how many frames that skipped.
  int64_t SkipThrough(int64_t last);

  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;  // the clock, when it is virtual
  bool skipIdleFrames_ = false;
  uint64_t activity_ = 0;                  // what changed, counted since the start
  uint64_t activityAtFrameStart_ = ~0ull;  // its count when the last frame began
  uint64_t activityAfterInput_ = ~0ull;    // and when its input phase ended
  // The frames skipped last (frame counts first to last) and the time scale they ran at.
  struct Skipped {
    int64_t first = 0;
    int64_t last = -1;
    int64_t clockFrameOfFirst = 0;
    float scale = 1.0f;
  } skipped_;
  FrameTime time_;
  // The paths Find answered last, with HierarchyVersion and SceneObject::LookupChanges then.
  struct FoundPath {
    std::string path;
    SceneObject* object = nullptr;
    std::pair<uint64_t, uint64_t> version{~0ull, ~0ull};
  };
  mutable std::array<FoundPath, 4> foundPaths_;
  mutable size_t nextFoundPath_ = 0;
  mutable std::vector<Updater> updaters_;
  uint64_t objectsVersion_ = 0;
  uint64_t membershipVersion_ = 0;
  uint64_t idleFound_ = 0;  // components found to update nothing, counted
  // objectsVersion_, idleFound_ and the registry's IdleRulesVersion when the list was made.
  mutable std::array<uint64_t, 3> updatersVersion_{~0ull, ~0ull, ~0ull};
  mutable uint64_t updatersBuilt_ = 0;  // how many times the list was made
  mutable std::vector<uint32_t> runnable_;
  mutable std::array<uint64_t, 3> runnableVersion_{~0ull, ~0ull, ~0ull};
  uint64_t pausesToggled_ = 0;  // pauses and resumes, counted
  // The components paused or resumed since runnable_ was made or mended. Alive while nothing
  // else changed: a destruction counts as a change of eligibility.
  mutable std::vector<Component*> toggledPauses_;
  // The objects at the root, in creation order, kept until objects or parents change.
  mutable std::vector<SceneObject*> roots_;
  uint64_t parentsVersion_ = 0;
  uint64_t rootsMoved_ = 0;  // parent changes that moved an object to or from the root
  mutable std::pair<uint64_t, uint64_t> rootsVersion_{~0ull, ~0ull};
  // The objects that carry a tag, in creation order, kept until objects or tags change: a
  // search by tag (asked every frame) looks at these few only.
  mutable std::vector<SceneObject*> tagged_;
  uint64_t tagsVersion_ = 0;
  mutable std::pair<uint64_t, uint64_t> taggedVersion_{~0ull, ~0ull};
  RealtimeScheduler realtime_;
  std::shared_ptr<FrameThreadQueue> fromOtherThreads_ = std::make_shared<FrameThreadQueue>();
  SequenceRunner sequences_;
  ComponentRegistry registry_;
  FramePhases phases_;
  std::vector<std::shared_ptr<SceneObject>> objects_;  // in creation order
  uint64_t lastRegistered_ = 0;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::weak_ptr<SceneObject>> destroyQueue_;
  std::string activeScene_;
  std::optional<std::string> activeSceneText_;
  std::optional<SceneRequest> pendingScene_;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
  struct BuiltAhead {
    std::string name;
    std::string text;
    std::vector<std::shared_ptr<SceneObject>> objects;
  };
  std::future<BuiltAhead> builtAhead_;
};

}  // namespace platform
