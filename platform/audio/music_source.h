#pragma once
// A music source: one clip, a volume and a loop switch. Stopped, not paused: Play after Stop
// starts the clip from its beginning. Each source is its own voice, so a second source
// (another scene's copy) never disturbs the one that plays. Scenes set its clip by name:
//   "_bgMusic": "audio/music.wav"

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/component_registry.h"

namespace platform::audio {

class MusicSource {
 public:
  MusicSource() = default;
  explicit MusicSource(std::string clip) : clip_(std::move(clip)) {}
  // A source that goes away stops.
  ~MusicSource();
  MusicSource(MusicSource&& other) noexcept;
  MusicSource& operator=(MusicSource&& other) noexcept;
  MusicSource(const MusicSource&) = delete;
  MusicSource& operator=(const MusicSource&) = delete;

  const std::string& clip() const { return clip_; }
  // Heard from the next Play.
  void SetClip(std::string clip) { clip_ = std::move(clip); }

  // From the start of the clip, also when it plays already.
  void Play();
  void Stop();
  bool isPlaying() const;

  float volume() const { return volume_; }
  // 0 to 1 (clamped); a playing clip changes at once.
  void SetVolume(float volume);

  bool loop() const { return loop_; }
  // Heard from the next Play.
  void SetLoop(bool loop) { loop_ = loop; }

 private:
  // The back end current at the source's first use stays its back end.
  Backend& Bound();
  void Release();

  std::shared_ptr<Backend> backend_;
  SourceId id_ = 0;
  std::string clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
};

}  // namespace platform::audio

template <>
struct platform::FieldCodec<platform::audio::MusicSource> {
  static void Read(const nlohmann::json& v, const SceneWiring&, platform::audio::MusicSource& out) {
    if (!v.is_string()) detail::WrongKind("a clip name", v);
    out.SetClip(v.get<std::string>());
  }
};
