#include "platform/audio/audio.h"

#include "platform/audio/deferred_device.h"
#include "platform/audio/device_backend.h"

namespace platform::audio {
namespace {

class SilentBackend final : public Backend {
 public:
  void PlayOneShot(const std::string&, float) override {}
  bool Preload(const std::string&) override { return false; }
  // Sources still get distinct ids, from 1 up, though nothing plays.
  SourceId CreateSource() override { return ++lastSource_; }
  void ReleaseSource(SourceId) override {}
  void PlaySource(SourceId, const std::string&, float, bool) override {}
  void StopSource(SourceId) override {}
  void SetSourceVolume(SourceId, float) override {}
  bool SourcePlaying(SourceId) const override { return false; }

 private:
  SourceId lastSource_ = 0;
};

struct State {
  std::shared_ptr<Backend> installed;
  std::shared_ptr<Backend> device;           // the device, or silence when it could not be opened
  std::shared_ptr<DeferredDevice> deferred;  // the device's stand-in until it may open
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

std::shared_ptr<Backend> MakeSilentBackend() {
  return std::make_shared<SilentBackend>();
}

std::shared_ptr<Backend> Current() {
  State& state = TheState();
  if (state.installed) return state.installed;
  // Tried once: a missing device is not looked for again before every sound.
  if (!state.device) {
    state.device = OpenDevice();
    // Silence fills the slot, so Current() never returns null and callers may use the result
    // directly.
    if (!state.device) state.device = MakeSilentBackend();
  }
  return state.device;
}

void SetSilenced(bool silenced) {
  if (auto backend = Current()) backend->SetSilenced(silenced);
}

void PlayOneShot(const std::string& clip, float volume) {
  if (clip.empty()) return;
  Current()->PlayOneShot(clip, volume);
}

void Preload(const std::string& clip) {
  if (clip.empty()) return;
  Current()->Preload(clip);
}

void DeferDevice(std::function<double()> now) {
  State& state = TheState();
  // Deferring works only before the first use; once the slot is filled, this does nothing.
  if (state.device) return;
  state.deferred = std::make_shared<DeferredDevice>([] { return OpenDevice(); }, std::move(now));
  // Both pointers share one object: Current() hands it out as the device, and OpenDeferredDevice()
  // needs its own type to call Open().
  state.device = state.deferred;
}

void OpenDeferredDevice() {
  State& state = TheState();
  if (state.deferred) state.deferred->Open();
}

void Install(std::shared_ptr<Backend> backend) {
  TheState().installed = std::move(backend);
}

void Shutdown() {
  TheState() = State{};
}

// The old back end is taken in the initialiser, before the body installs the new one over it.
// Nested scopes must end in reverse order, or the wrong back end is put back.
ScopedBackend::ScopedBackend(std::shared_ptr<Backend> backend)
    : previous_(std::move(TheState().installed)) {
  Install(std::move(backend));
}

ScopedBackend::~ScopedBackend() {
  Install(std::move(previous_));
}

}  // namespace platform::audio
