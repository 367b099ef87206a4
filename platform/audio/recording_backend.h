#pragma once
// A back end for tests: plays nothing and records every call in order, with its clip, volume
// and source. Install it with ScopedBackend; the game cannot tell it from the device.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace platform::audio {

struct AudioEvent {
  enum class Kind { OneShot, Play, Stop, Volume, Release };
  Kind kind = Kind::OneShot;
  std::string clip;     // OneShot, Play
  float volume = 0.0f;  // OneShot, Play, Volume
  bool loop = false;    // Play
  SourceId source = 0;  // every kind but OneShot

  bool operator==(const AudioEvent&) const = default;
};

// One line per event, for readable expectations and failure messages:
//   "one-shot audio/button_tap.wav 0.5", "play 1 audio/music.wav 0.75 loop",
//   "stop 1", "volume 1 0.375", "release 2"
std::string Describe(const AudioEvent& event);

class RecordingBackend final : public Backend {
 public:
  const std::vector<AudioEvent>& events() const { return events_; }
  std::vector<std::string> Lines() const;
  // Only the one-shots, and only the music sources' events.
  std::vector<AudioEvent> OneShots() const;
  std::vector<std::string> SourceLines() const;
  void Clear() { events_.clear(); }

  void PlayOneShot(const std::string& clip, float volume) override;
  bool Preload(const std::string&) override { return true; }
  SourceId CreateSource() override;
  void ReleaseSource(SourceId source) override;
  void PlaySource(SourceId source, const std::string& clip, float volume, bool loop) override;
  void StopSource(SourceId source) override;
  void SetSourceVolume(SourceId source, float volume) override;
  // A played source plays until it is stopped or released, looping or not.
  bool SourcePlaying(SourceId source) const override;

 private:
  std::vector<AudioEvent> events_;
  std::map<SourceId, bool> playing_;
  SourceId lastSource_ = 0;
};

}  // namespace platform::audio
