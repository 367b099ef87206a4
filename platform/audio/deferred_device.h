#pragma once
// A stand-in for the sound device while it is not open yet. Opening a device can take a
// noticeable time (probing sound servers), which must not delay the first picture: until
// Open() is called, one-shots and music requests are kept, and Open() then opens the device
// and sends them on — one-shots asked for shortly before still play, older ones are dropped.
// From then on every call goes straight to the device (or to silence when there is none).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace platform::audio {

class DeferredDevice final : public Backend {
 public:
  using Opener = std::function<std::shared_ptr<Backend>()>;
  // `now` tells the time in seconds, to judge which waiting one-shots are still worth playing.
  DeferredDevice(Opener opener, std::function<double()> now);

  void Open();

  void PlayOneShot(const std::string& clip, float volume) override;
  bool Preload(const std::string& clip) override;
  SourceId CreateSource() override;
  void ReleaseSource(SourceId source) override;
  void PlaySource(SourceId source, const std::string& clip, float volume, bool loop) override;
  void StopSource(SourceId source) override;
  void SetSourceVolume(SourceId source, float volume) override;
  bool SourcePlaying(SourceId source) const override;
  void SetSilenced(bool silenced) override;

  // One-shots asked for longer ago than this when the device opens are not played late.
  static constexpr double kLateOneShotSeconds = 0.3;

 private:
  struct WaitingOneShot {
    std::string clip;
    float volume;
    double askedAt;
  };
  struct WaitingSource {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
  };

  Opener opener_;
  std::function<double()> now_;
  std::shared_ptr<Backend> target_;
  std::vector<std::string> preloads_;
  std::vector<WaitingOneShot> oneShots_;
  // Our ids stay valid for the callers; once open, they map to the device's.
  SourceId lastId_ = 0;
  std::map<SourceId, WaitingSource> waitingSources_;
  std::map<SourceId, SourceId> deviceIds_;
  bool silenced_ = false;
};

}  // namespace platform::audio
