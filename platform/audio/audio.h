#pragma once
// Game audio: one-shot clips that overlap freely and music sources that loop, behind a back
// end that game code never names. Clips are asset names under assets/, e.g.
// "audio/button_tap.wav".
//
// The back end in use is the one installed (tests install a recording one); otherwise the
// sound device, opened on first use; otherwise, when no device can be opened, silence: a game
// without sound still runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::audio {

using SourceId = int32_t;

class Backend {
 public:
  virtual ~Backend() = default;

  // Plays the clip once at `volume` (0 to 1), over whatever plays already.
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  // Reads the clip now, so its first play does not wait for the file; false when it cannot
  // be played.
  virtual bool Preload(const std::string& clip) = 0;

  // Music sources, each with an id of its own.
  virtual SourceId CreateSource() = 0;
  // Stops the source if it plays and forgets it.
  virtual void ReleaseSource(SourceId source) = 0;
  // Plays the clip from its start (restarting it when it plays already); with `loop` it
  // repeats without a gap until stopped.
  virtual void PlaySource(SourceId source, const std::string& clip, float volume, bool loop) = 0;
  virtual void StopSource(SourceId source) = 0;
  virtual void SetSourceVolume(SourceId source, float volume) = 0;
  virtual bool SourcePlaying(SourceId source) const = 0;
  // While silenced nothing is heard; what plays goes on from where it was when it ends.
  virtual void SetSilenced(bool /*silenced*/) {}
};

// The back end game audio goes to now.
std::shared_ptr<Backend> Current();

// Plays a one-shot on the current back end; an empty clip name plays nothing.
void PlayOneShot(const std::string& clip, float volume);

// Silences the current back end while the app is out of sight (minimised, in the background).
void SetSilenced(bool silenced);

// Reads a clip ahead of its first play on the current back end; an empty name does nothing.
void Preload(const std::string& clip);

// Sends game audio to `backend`; nullptr goes back to the sound device (or silence).
void Install(std::shared_ptr<Backend> backend);

// Keeps the sound device closed until OpenDeferredDevice(): calls made meanwhile wait (see
// deferred_device.h). A program calls this at start, and OpenDeferredDevice() once its first
// frame is on screen, so that probing for sound never delays the first picture.
// `now` tells the time in seconds.
void DeferDevice(std::function<double()> now);
void OpenDeferredDevice();

// Forgets the installed back end and lets go of the sound device; it closes once no music
// source holds it any more. The next use opens it again. Called at exit.
void Shutdown();

// Installs a back end for as long as it lives, then puts the previous one back.
class ScopedBackend {
 public:
  explicit ScopedBackend(std::shared_ptr<Backend> backend);
  ~ScopedBackend();
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;

 private:
  std::shared_ptr<Backend> previous_;
};

// A back end that plays nothing: what the game uses when it has no sound device.
std::shared_ptr<Backend> MakeSilentBackend();

}  // namespace platform::audio
