#include "platform/audio/device_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/quiet_sound_libraries.h"
#include "platform/game_files.h"
#include "platform/log.h"

namespace platform::audio {
namespace {

constexpr int kOneShotGroup = 1;

// SDL_mixer has one device per process.
bool deviceOpen = false;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class DeviceBackend final : public Backend {
 public:
  DeviceBackend(const MixerLibrary& mix, int musicChannels)
      : mix_(mix), channelOwners_(musicChannels, 0) {}

  ~DeviceBackend() override {
    mix_.HaltChannel(-1);
    for (auto& [name, chunk] : clips_) {
      if (chunk) mix_.FreeChunk(chunk);
    }
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
  }

  void PlayOneShot(const std::string& clip, float volume) override {
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    // The same clip started again at the same moment (three cards dealt to each seat at once)
    // adds up sample for sample with the first: the 16-bit mix would clip. One voice at the
    // summed volume, capped at full, sounds the same without the distortion.
    const Uint64 now = SDL_GetTicks64();
    std::erase_if(recentStarts_,
                  [now](const RecentStart& r) { return now - r.ticks > kSameMomentMs; });
    for (RecentStart& recent : recentStarts_) {
      if (recent.chunk == chunk && mix_.Playing(recent.channel) &&
          mix_.GetChunk(recent.channel) == chunk) {
        recent.volume = std::min(1.0f, recent.volume + volume);
        mix_.Volume(recent.channel, MixerVolume(recent.volume));
        return;
      }
    }
    // A new one-shot never cuts an earlier one while a channel is free.
    int channel = mix_.GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = mix_.GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    mix_.Volume(channel, MixerVolume(volume));
    mix_.PlayChannel(channel, chunk, 0);
    recentStarts_.push_back({chunk, channel, now, volume});
  }

  bool Preload(const std::string& clip) override { return Clip(clip) != nullptr; }

  SourceId CreateSource() override {
    sourceChannels_[++lastSource_] = -1;
    return lastSource_;
  }

  void ReleaseSource(SourceId source) override {
    StopSource(source);
    sourceChannels_.erase(source);
  }

  void PlaySource(SourceId source, const std::string& clip, float volume, bool loop) override {
    auto found = sourceChannels_.find(source);
    if (found == sourceChannels_.end()) return;
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) {
      StopSource(source);
      return;
    }
    int& channel = found->second;
    if (channel < 0) channel = ClaimChannel(source);
    if (channel < 0) {
      log::Format("Audio: every music channel is taken; '{0}' stays silent", clip);
      return;
    }
    mix_.Volume(channel, MixerVolume(volume));
    // On a channel that plays already this starts the clip over from its first sample.
    mix_.PlayChannel(channel, chunk, loop ? -1 : 0);
  }

  void StopSource(SourceId source) override {
    auto found = sourceChannels_.find(source);
    if (found == sourceChannels_.end() || found->second < 0) return;
    mix_.HaltChannel(found->second);
    channelOwners_[found->second] = 0;
    found->second = -1;
  }

  void SetSourceVolume(SourceId source, float volume) override {
    auto found = sourceChannels_.find(source);
    if (found != sourceChannels_.end() && found->second >= 0) {
      mix_.Volume(found->second, MixerVolume(volume));
    }
  }

  void SetSilenced(bool silenced) override {
    if (silenced) {
      mix_.Pause(-1);
    } else {
      mix_.Resume(-1);
    }
  }

  bool SourcePlaying(SourceId source) const override {
    auto found = sourceChannels_.find(source);
    return found != sourceChannels_.end() && found->second >= 0 && mix_.Playing(found->second);
  }

 private:
  struct RecentStart {
    Mix_Chunk* chunk;
    int channel;
    Uint64 ticks;
    float volume;
  };
  static constexpr Uint64 kSameMomentMs = 4;
  std::vector<RecentStart> recentStarts_;

  // Music channels are the reserved ones, 0 to musicChannels - 1.
  int ClaimChannel(SourceId source) {
    for (size_t channel = 0; channel < channelOwners_.size(); ++channel) {
      if (channelOwners_[channel] == 0) {
        channelOwners_[channel] = source;
        return static_cast<int>(channel);
      }
    }
    return -1;
  }

  // Decoded once per run into the device's format; a clip that cannot be read stays silent
  // and is reported once. Decoded straight from the file: the music is megabytes, and a copy
  // of the file in memory beside the decoded clip would double what its loading holds.
  Mix_Chunk* Clip(const std::string& name) {
    auto cached = clips_.find(name);
    if (cached != clips_.end()) return cached->second;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = assets::OpenStream(name)) {
      chunk = mix_.LoadWAV_RW(file, 1);  // closes the file
      if (!chunk && !game_files::WasReported(name)) {
        log::Format("Audio: cannot decode '{0}': {1}", name, SDL_GetError());
      }
    } else if (!game_files::WasReported(name)) {
      log::Format("Audio: cannot read '{0}'", name);
    }
    clips_.emplace(name, chunk);
    return chunk;
  }

  const MixerLibrary& mix_;
  std::unordered_map<std::string, Mix_Chunk*> clips_;
  std::unordered_map<SourceId, int> sourceChannels_;  // -1: holds no channel
  std::vector<SourceId> channelOwners_;               // 0: free
  SourceId lastSource_ = 0;
};

}  // namespace

std::shared_ptr<Backend> OpenDevice(const DeviceOptions& options) {
  if (deviceOpen) {
    log::Write("Audio: the sound device is open already");
    return nullptr;
  }
  // What the sound libraries say while they look for a device is theirs to say in the log,
  // not on the player's terminal: the outcome is told in one line below.
  QuietSoundLibraries();
  auto noDevice = [](const char* why) {
    log::Format("Audio: no sound device ({0}); the game plays without sound", why);
    log::Tell("no sound device, playing without sound");
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice(SDL_GetError());
    return nullptr;
  }
  // A driver that lists its devices and finds none will not open one: the mixer and its
  // decoders are not even loaded.
  if (SDL_GetNumAudioDevices(0) == 0) {
    noDevice("the audio driver lists no output device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const MixerLibrary* mix = LoadMixer();
  if (!mix) {
    log::Format("Audio: no sound mixer ({0}); the game plays without sound", SDL_GetError());
    log::Tell("no sound mixer, playing without sound");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (mix->OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.chunkFrames) != 0) {
    noDevice(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const int musicChannels = std::max(options.musicChannels, 0);
  const int total = musicChannels + std::max(options.oneShotChannels, 1);
  mix->AllocateChannels(total);
  mix->ReserveChannels(musicChannels);
  mix->GroupChannels(musicChannels, total - 1, kOneShotGroup);
  deviceOpen = true;

  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  log::Format("Audio: {0} Hz, {1} channels, through {2}", frequency, channels,
              driver ? driver : "?");
  return std::make_shared<DeviceBackend>(*mix, musicChannels);
}

}  // namespace platform::audio
