/*
 * Loads Lottie clips and steps their playback. Playback is held as a count of frames run in the
 * play mode's direction: Update adds scaled time to it, including that of skipped engine frames,
 * and CurrentFrame turns it into a frame number. Methods that set the shown frame also mark
 * earlier engine frames as stepped, so their time is not added later.
 */
#include "platform/ui/vector_clip.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"

namespace platform::ui {
namespace {

// Frame numbers come from sums of frame durations: a hair under a whole frame is that frame.
constexpr double kFrameSlack = 1e-6;

}  // namespace

ClipRef MakeClip(const std::string& name, std::string bytes) {
  // Parsed here once to learn what the file says; the display parses its own copy to render.
  auto animation = rlottie::Animation::loadFromData(bytes, name, "", false);
  if (!animation) throw std::runtime_error("not a Lottie clip");
  size_t width = 0;
  size_t height = 0;
  animation->size(width, height);
  auto frames = static_cast<int>(animation->totalFrame());
  double rate = animation->frameRate();
  // Written as a negation so that a rate that is not a number is refused too.
  if (frames <= 0 || !(rate > 0.0)) throw std::runtime_error("the clip has no frames");
  if (width == 0 || height == 0) throw std::runtime_error("the clip has no size");
  return std::make_shared<const Clip>(
      name, std::move(bytes), frames, rate,
      glm::vec2(static_cast<float>(width), static_cast<float>(height)));
}

ClipRef LoadClip(const std::string& name) {
  // Only clips that loaded are kept, for the rest of the run; a missing or broken one is read and
  // logged again on the next call.
  static std::map<std::string, ClipRef, std::less<>> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  auto bytes = assets::Read(name);
  if (!bytes) {
    log::Write("Clip not found: " + name);
    return nullptr;
  }
  try {
    ClipRef clip = MakeClip(name, std::move(*bytes));
    loaded.emplace(name, clip);
    return clip;
  } catch (const std::exception& e) {
    log::Write("Clip " + name + " cannot be used: " + e.what());
    return nullptr;
  }
}

void VectorClip::SetClip(ClipRef clip) {
  clip_ = std::move(clip);
  playing_ = false;
  elapsedFrames_ = 0.0;
  OwesFramesFromNow();
}

void VectorClip::SetPlayMode(ClipPlayMode mode) {
  if (mode == playMode_) return;
  // Read under the old mode and set again under the new: in a 10-frame clip showing frame 3,
  // elapsedFrames_ goes from 3 to 6 when turned backward, since 9 - 6 is 3.
  int frame = CurrentFrame();
  playMode_ = mode;
  SetCurrentFrame(frame);
}

void VectorClip::Play() {
  elapsedFrames_ = 0.0;
  playing_ = clip_ != nullptr;
  OwesFramesFromNow();
}

int VectorClip::CurrentFrame() const {
  if (!clip_) return 0;
  int run = std::min(static_cast<int>(std::floor(elapsedFrames_ + kFrameSlack)), LastFrame());
  return playMode_ == ClipPlayMode::Forward ? run : LastFrame() - run;
}

void VectorClip::SetCurrentFrame(int frame) {
  if (!clip_) return;
  frame = std::clamp(frame, 0, LastFrame());
  elapsedFrames_ = playMode_ == ClipPlayMode::Forward ? frame : LastFrame() - frame;
  OwesFramesFromNow();
}

void VectorClip::OwesFramesFromNow() {
  // This frame's own update, when it is still to come, takes this frame's step.
  if (const Engine* engine = Engine::CurrentOrNull()) {
    // The maximum keeps the mark from moving back when this frame's update has already run, which
    // would add its step twice.
    steppedThrough_ = std::max(steppedThrough_, engine->Time().frameCount - 1);
  }
}

int64_t VectorClip::UpdateIdleUntil() const {
  if (!playing_ || !clip_) return kUpdateFollowsState;
  const Engine* engine = Engine::CurrentOrNull();
  return engine && engine->SkipsIdleFrames() ? kUpdateFollowsState : 0;
}

void VectorClip::OnEnable() {
  // Frames passed while hidden were never stepped.
  OwesFramesFromNow();
  if (playOnEnable_) Play();
}

void VectorClip::Update() {
  const Engine& engine = Engine::Current();
  const int64_t frame = engine.Time().frameCount;
  // Every frame since the last update was skipped (a frame that ran would have updated).
  for (int64_t skipped = steppedThrough_ + 1; skipped < frame; ++skipped) {
    Advance(engine.SkippedFrameDeltaNanos(skipped));
  }
  steppedThrough_ = frame;
  Advance(engine.Time().deltaNanos);
}

void VectorClip::Advance(int64_t delta) {
  if (!playing_ || !clip_) return;
  if (delta <= 0) return;  // scaled: nothing while frozen
  elapsedFrames_ += NanosToSeconds(delta) * clip_->frameRate();
  const double count = FrameCount();
  if (loopMode_ == ClipLoopMode::Loop) {
    // With 10 frames, 10.5 wraps to 0.5. A count just under 10 wraps to slightly below zero once
    // the slack is taken off again, hence the clamp to 0.
    if (elapsedFrames_ + kFrameSlack >= count) {
      elapsedFrames_ = std::fmod(elapsedFrames_ + kFrameSlack, count) - kFrameSlack;
      elapsedFrames_ = std::max(elapsedFrames_, 0.0);
    }
  } else if (elapsedFrames_ + kFrameSlack >= LastFrame()) {
    // A single run ends on reaching the last frame, not after its duration: 10 frames stop at 9.
    elapsedFrames_ = LastFrame();
    playing_ = false;
  }
}

void VectorClip::PopulateMesh(Mesh& mesh) const {
  Rect rect = gameObject().transform().LocalRect();
  if (preserveAspect_ && clip_) rect = FitKeepingAspect(rect, clip_->size());
  mesh.AddQuad(rect, color_);
}

}  // namespace platform::ui
