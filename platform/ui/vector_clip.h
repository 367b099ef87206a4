#pragma once
// Placeholder until the clip player lands: the interface the match uses.

#include <cstdint>

#include "platform/component_registry.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

enum class ClipPlayMode : int32_t { Forward = 0, Backward = 1 };
enum class ClipLoopMode : int32_t { Loop = 0, Once = 1 };

class VectorClip : public Graphic {
 public:
  void SetPlayMode(ClipPlayMode mode) { playMode_ = mode; }
  ClipLoopMode loopMode() const { return loopMode_; }
  void SetLoopMode(ClipLoopMode mode) { loopMode_ = mode; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int CurrentFrame() const { return frame_; }
  void SetCurrentFrame(int frame) { frame_ = frame; }
  static void DeclareFields(Fields<VectorClip>& f) {
    f.Add("playMode", &VectorClip::playMode_).Add("loopMode", &VectorClip::loopMode_);
  }

 private:
  ClipPlayMode playMode_ = ClipPlayMode::Forward;
  ClipLoopMode loopMode_ = ClipLoopMode::Loop;
  bool playing_ = false;
  int frame_ = 0;
};

}  // namespace platform::ui
