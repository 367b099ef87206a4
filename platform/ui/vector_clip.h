#pragma once
// A vector animation shown in a rectangle like a picture: a Lottie clip (JSON under assets/),
// tinted by the graphic's colour, stretched to the rectangle or fitted inside it keeping its
// aspect, shown and hidden with its object. It is stepped in scaled game time, so it stands
// still while the time scale is 0. The display renders the current frame at the pixel size the
// clip is drawn at, only when the frame or that size changes: a hidden or stopped clip costs
// nothing per frame.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/component_registry.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

// A clip file, read once: its bytes (rendered by the display) and what they say.
class Clip {
 public:
  Clip(std::string name, std::string bytes, int frameCount, double frameRate, glm::vec2 size)
      : name_(std::move(name)),
        bytes_(std::move(bytes)),
        frameCount_(frameCount),
        frameRate_(frameRate),
        size_(size) {}

  // The asset name, e.g. "clips/win.json".
  const std::string& name() const { return name_; }
  const std::string& bytes() const { return bytes_; }
  int frameCount() const { return frameCount_; }
  double frameRate() const { return frameRate_; }
  // The clip's own size in its own units; gives its aspect ratio.
  glm::vec2 size() const { return size_; }

 private:
  std::string name_;
  std::string bytes_;
  int frameCount_;
  double frameRate_;
  glm::vec2 size_;
};

using ClipRef = std::shared_ptr<const Clip>;

// A clip made from the bytes of its file; throws std::runtime_error when they are no clip.
ClipRef MakeClip(const std::string& name, std::string bytes);
// The clip under assets/ with this name; nullptr (and a log line) when it cannot be read.
ClipRef LoadClip(const std::string& name);

enum class ClipPlayMode : int32_t { Forward = 0, Backward = 1 };
enum class ClipLoopMode : int32_t { Loop = 0, Once = 1 };

class VectorClip : public Graphic {
 public:
  const ClipRef& clip() const { return clip_; }
  // A new clip stops the old one and shows the new one's first frame of the play mode.
  void SetClip(ClipRef clip);
  void SetClip(const std::string& assetName) { SetClip(LoadClip(assetName)); }

  ClipPlayMode playMode() const { return playMode_; }
  // Keeps the frame shown; from there on the clip runs the other way.
  void SetPlayMode(ClipPlayMode mode);
  ClipLoopMode loopMode() const { return loopMode_; }
  void SetLoopMode(ClipLoopMode mode) { loopMode_ = mode; }
  bool playOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // From the start: frame 0 forward, the last frame backward.
  void Play();
  // Stands still on the frame it shows.
  void Stop() { playing_ = false; }
  // False once a clip played once has reached its end (the last frame forward, the first
  // backward), after Stop, and without a clip.
  bool IsPlaying() const { return playing_; }
  int CurrentFrame() const;
  // Shows this frame (clamped to the clip); a playing clip goes on from there.
  void SetCurrentFrame(int frame);
  int FrameCount() const { return clip_ ? clip_->frameCount() : 0; }
  // Frames per second, as the file says.
  double FrameRate() const { return clip_ ? clip_->frameRate() : 0.0; }

  void PopulateMesh(Mesh& mesh) const override;
  // A playing clip moves on every frame that is drawn; a stopped one only when it is played
  // again. Where nothing is drawn, the frames skipped are caught up by the next update, so the
  // frame shown and the end of a clip played once fall where they would have.
  int64_t UpdateIdleUntil() const override;

  static void DeclareFields(Fields<VectorClip>& f) {
    DeclareGraphicFields(f);
    f.Add("clip", &VectorClip::clip_)
        .Add("playMode", &VectorClip::playMode_)
        .Add("loopMode", &VectorClip::loopMode_)
        .Add("playOnEnable", &VectorClip::playOnEnable_)
        .Add("preserveAspect", &VectorClip::preserveAspect_);
  }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  int LastFrame() const { return FrameCount() - 1; }
  // One frame's step of `deltaNanos` of scaled game time.
  void Advance(int64_t deltaNanos);
  // The shown frame was set now: the frames before this one are not owed to it.
  void OwesFramesFromNow();

  ClipRef clip_;
  ClipPlayMode playMode_ = ClipPlayMode::Forward;
  ClipLoopMode loopMode_ = ClipLoopMode::Loop;
  bool playOnEnable_ = false;
  bool preserveAspect_ = false;
  bool playing_ = false;
  // Frames run since the start of the play mode's direction: the frame shown is this many
  // after frame 0 forward, before the last frame backward.
  double elapsedFrames_ = 0.0;
  // The last frame (by count) whose step elapsedFrames_ has taken.
  int64_t steppedThrough_ = 0;
};

}  // namespace platform::ui

// Scenes name clips as {"asset": "clips/win.json"}.
template <>
struct platform::AssetTraits<platform::ui::Clip> {
  static std::shared_ptr<const platform::ui::Clip> Load(const std::string& name,
                                                        const std::string& bytes) {
    return platform::ui::MakeClip(name, bytes);
  }
};
