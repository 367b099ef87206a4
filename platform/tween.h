#pragma once
// Tweens: values that glide from a start to an end over a time, each bound to a scene object.
//
// A tween runs on game time (the scaled clock), so it stands still while the time scale is 0,
// and it runs from the game time at which it was made. In the frame's tween phase it starts
// (onStart), then reports its current value every frame (onUpdate, also in the frame it starts)
// and, in the first frame at or past its end, reports the end value exactly and completes
// (onComplete); "at its end" allows for the rounding of float seconds. A tween whose object is
// destroyed, or that is cancelled, ends silently: no further callback runs. A tween made by a
// callback during the tween phase is first stepped in the next frame. A headless run that skips
// idle frames steps a running tween only in the frames it runs and once for the last frame it
// skipped, so onUpdate must only set values (as every tween here does).
//
// The default easing is linear: the flights it drives last a few frames, a constant speed
// reads well at that length, and values at any moment stay easy to predict.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {

enum class Ease { Linear, OutQuad, InOutQuad };

// Eased progress for progress t in [0, 1]; 0 and 1 map to themselves.
float ApplyEase(Ease ease, float t);

template <typename T>
struct TweenCallbacks {
  std::function<void()> onStart;
  std::function<void(const T&)> onUpdate;
  std::function<void()> onComplete;
};

struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class TweenRunner {
 public:
  // Steps every tween in the engine's tween phase, while it lives.
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The running tween runner; there is one at a time.
  static TweenRunner& Current();
  static TweenRunner* CurrentOrNull();

  TweenHandle Value(SceneObject& owner, float from, float to, float seconds,
                    TweenCallbacks<float> callbacks, Ease ease = Ease::Linear);
  TweenHandle Value(SceneObject& owner, glm::vec2 from, glm::vec2 to, float seconds,
                    TweenCallbacks<glm::vec2> callbacks, Ease ease = Ease::Linear);
  TweenHandle Value(SceneObject& owner, glm::vec3 from, glm::vec3 to, float seconds,
                    TweenCallbacks<glm::vec3> callbacks, Ease ease = Ease::Linear);
  // The object's local scale, from what it is when the tween starts to `to`.
  TweenHandle Scale(SceneObject& target, glm::vec3 to, float seconds,
                    TweenCallbacks<glm::vec3> callbacks = {}, Ease ease = Ease::Linear);
  // The x of the object's local scale only.
  TweenHandle ScaleX(SceneObject& target, float to, float seconds,
                     TweenCallbacks<float> callbacks = {}, Ease ease = Ease::Linear);

  // Ends tweens silently.
  void Cancel(TweenHandle handle);
  void CancelAllOf(const SceneObject& owner);
  void CancelAll();

  bool IsRunning(TweenHandle handle) const;
  // Tweens made and not yet completed, cancelled or ended with their object.
  size_t RunningCount() const;

  // One tween phase at the engine's current game time (the engine calls it).
  void Step();
  // For skipping idle frames: the real time at which a tween next starts or ends (0: the next
  // frame), kNoWake when none runs. While a run draws, every frame of a tween is needed.
  int64_t NextChangeAt() const;

 private:
  struct Tween {
    uint64_t id;
    std::weak_ptr<SceneObject> owner;
    int64_t startNanos;
    int64_t durationNanos;
    Ease ease;
    bool started = false;
    bool ended = false;
    std::function<void()> onStart;             // also captures start values
    std::function<void(float)> applyProgress;  // eased progress in [0, 1]
    std::function<void()> onComplete;
  };

  // Marks the tween over (no callback), as news for the next frame.
  void End(Tween& tween);
  TweenHandle Add(SceneObject& owner, float seconds, Ease ease, std::function<void()> onStart,
                  std::function<void(float)> apply, std::function<void()> onComplete);
  template <typename T>
  TweenHandle AddValue(SceneObject& owner, T from, T to, float seconds, TweenCallbacks<T> callbacks,
                       Ease ease);

  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextId_ = 1;
  TweenRunner* previous_ = nullptr;
};

}  // namespace platform
