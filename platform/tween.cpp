#include "platform/tween.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

TweenRunner* gCurrent = nullptr;

// Durations come in as float seconds, often a multiple of a frame's length (10 frames is
// 0.16666667 s, a little over 10 frames in nanoseconds); a tween this close to its end is done,
// so that it ends on the frame it was meant to.
constexpr int64_t kEndToleranceNanos = 50'000;

template <typename T>
T Lerp(const T& from, const T& to, float t) {
  return t >= 1.0f ? to : from + (to - from) * t;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
  }
  return t;
}

TweenRunner::TweenRunner(Engine& engine) : engine_(engine), previous_(gCurrent) {
  gCurrent = this;
  engine_.Phases().tweens = [this] { Step(); };
  engine_.Phases().tweensWake = [this] { return NextChangeAt(); };
  // A value between two ends is a pure function of game time: the frames skipped meanwhile need
  // only their last step, so that the next frame reads what they would have left.
  engine_.Phases().tweensCatchUp = [this] { Step(); };
}

TweenRunner::~TweenRunner() {
  engine_.Phases().tweens = nullptr;
  engine_.Phases().tweensWake = nullptr;
  engine_.Phases().tweensCatchUp = nullptr;
  gCurrent = previous_;
}

TweenRunner& TweenRunner::Current() {
  if (!gCurrent) throw std::logic_error("no tween runner is running");
  return *gCurrent;
}

TweenRunner* TweenRunner::CurrentOrNull() {
  return gCurrent;
}

TweenHandle TweenRunner::Add(SceneObject& owner, float seconds, Ease ease,
                             std::function<void()> onStart, std::function<void(float)> apply,
                             std::function<void()> onComplete) {
  auto tween = std::make_unique<Tween>();
  tween->id = nextId_++;
  tween->owner = owner.weak_from_this();
  tween->startNanos = engine_.Time().gameNanos;
  tween->durationNanos = seconds > 0.0f ? SecondsToNanos(seconds) : 0;
  tween->ease = ease;
  tween->onStart = std::move(onStart);
  tween->applyProgress = std::move(apply);
  tween->onComplete = std::move(onComplete);
  TweenHandle handle{tween->id};
  tweens_.push_back(std::move(tween));
  return handle;
}

template <typename T>
TweenHandle TweenRunner::AddValue(SceneObject& owner, T from, T to, float seconds,
                                  TweenCallbacks<T> callbacks, Ease ease) {
  auto onUpdate = std::move(callbacks.onUpdate);
  return Add(
      owner, seconds, ease, std::move(callbacks.onStart),
      [from, to, onUpdate = std::move(onUpdate)](float t) {
        if (onUpdate) onUpdate(Lerp(from, to, t));
      },
      std::move(callbacks.onComplete));
}

TweenHandle TweenRunner::Value(SceneObject& owner, float from, float to, float seconds,
                               TweenCallbacks<float> callbacks, Ease ease) {
  return AddValue(owner, from, to, seconds, std::move(callbacks), ease);
}

TweenHandle TweenRunner::Value(SceneObject& owner, glm::vec2 from, glm::vec2 to, float seconds,
                               TweenCallbacks<glm::vec2> callbacks, Ease ease) {
  return AddValue(owner, from, to, seconds, std::move(callbacks), ease);
}

TweenHandle TweenRunner::Value(SceneObject& owner, glm::vec3 from, glm::vec3 to, float seconds,
                               TweenCallbacks<glm::vec3> callbacks, Ease ease) {
  return AddValue(owner, from, to, seconds, std::move(callbacks), ease);
}

TweenHandle TweenRunner::Scale(SceneObject& target, glm::vec3 to, float seconds,
                               TweenCallbacks<glm::vec3> callbacks, Ease ease) {
  // The start value is read when the tween starts, not when it is made.
  auto from = std::make_shared<glm::vec3>(target.transform().localScale);
  std::weak_ptr<SceneObject> weak = target.weak_from_this();
  auto onStart = [from, weak, onStart = std::move(callbacks.onStart)] {
    if (auto object = weak.lock()) *from = object->transform().localScale;
    if (onStart) onStart();
  };
  auto apply = [from, to, weak, onUpdate = std::move(callbacks.onUpdate)](float t) {
    auto object = weak.lock();
    if (!object) return;
    glm::vec3 value = Lerp(*from, to, t);
    object->transform().localScale = value;
    if (onUpdate) onUpdate(value);
  };
  return Add(target, seconds, ease, std::move(onStart), std::move(apply),
             std::move(callbacks.onComplete));
}

TweenHandle TweenRunner::ScaleX(SceneObject& target, float to, float seconds,
                                TweenCallbacks<float> callbacks, Ease ease) {
  auto from = std::make_shared<float>(target.transform().localScale.x);
  std::weak_ptr<SceneObject> weak = target.weak_from_this();
  auto onStart = [from, weak, onStart = std::move(callbacks.onStart)] {
    if (auto object = weak.lock()) *from = object->transform().localScale.x;
    if (onStart) onStart();
  };
  auto apply = [from, to, weak, onUpdate = std::move(callbacks.onUpdate)](float t) {
    auto object = weak.lock();
    if (!object) return;
    float value = Lerp(*from, to, t);
    object->transform().localScale.x = value;
    if (onUpdate) onUpdate(value);
  };
  return Add(target, seconds, ease, std::move(onStart), std::move(apply),
             std::move(callbacks.onComplete));
}

void TweenRunner::Cancel(TweenHandle handle) {
  for (auto& tween : tweens_) {
    if (tween->id == handle.id) End(*tween);
  }
}

void TweenRunner::CancelAllOf(const SceneObject& owner) {
  for (auto& tween : tweens_) {
    if (tween->owner.lock().get() == &owner) End(*tween);
  }
}

void TweenRunner::CancelAll() {
  for (auto& tween : tweens_) End(*tween);
}

void TweenRunner::End(Tween& tween) {
  if (tween.ended) return;
  tween.ended = true;
  engine_.NoteActivity();
}

int64_t TweenRunner::NextChangeAt() const {
  if (tweens_.empty()) return kNoWake;
  // What is drawn moves with every step: only a run that draws nothing may leave steps out.
  if (!engine_.SkipsIdleFrames()) return 0;
  const FrameTime& time = engine_.Time();
  int64_t end = kNoWake;  // in game time
  for (const auto& tween : tweens_) {
    if (tween->ended) continue;
    if (!tween->started) return 0;  // its onStart runs in the next frame
    end = std::min(end, tween->startNanos + tween->durationNanos - kEndToleranceNanos);
  }
  if (end == kNoWake) return kNoWake;
  if (end <= time.gameNanos) return 0;
  // Game time keeps pace with real time at scale 1 and stands still at 0 (every step then
  // sets the same values); any other scale would need the frames' own rounding.
  if (time.scale == 1.0f) return time.realNanos + (end - time.gameNanos);
  return time.scale == 0.0f ? kNoWake : 0;
}

bool TweenRunner::IsRunning(TweenHandle handle) const {
  for (auto& tween : tweens_) {
    if (tween->id == handle.id) return !tween->ended;
  }
  return false;
}

size_t TweenRunner::RunningCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const auto& tween) { return !tween->ended; }));
}

void TweenRunner::Step() {
  const int64_t now = engine_.Time().gameNanos;
  // Only the tweens that existed when the pass began; callbacks may add more (the vector may
  // grow, the tweens themselves do not move) or cancel any.
  // Only a start or an end is news to the next frame's updates; the values between are set
  // by the tweens' own callbacks and follow from the time alone.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->ended) continue;
    auto owner = tween->owner.lock();
    if (!owner || owner->destroyRequested()) {
      End(*tween);
      continue;
    }
    if (!tween->started) {
      engine_.NoteActivity();
      tween->started = true;
      if (tween->onStart) tween->onStart();
      if (tween->ended) continue;
    }
    int64_t elapsed = now - tween->startNanos;
    bool done = elapsed + kEndToleranceNanos >= tween->durationNanos;
    float progress = done ? 1.0f
                          : static_cast<float>(static_cast<double>(elapsed) /
                                               static_cast<double>(tween->durationNanos));
    tween->applyProgress(ApplyEase(tween->ease, progress));
    if (tween->ended || !done) continue;
    End(*tween);
    if (tween->onComplete) tween->onComplete();
  }
  std::erase_if(tweens_, [](const auto& tween) { return tween->ended; });
}

}  // namespace platform
