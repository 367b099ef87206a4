/*
 * Puts a queue in front of a backend that does not exist yet. While target_ is null, calls are
 * stored: clips to preload, one-shots with their time, and for each source its latest settings.
 * Open() replays them and fills deviceIds_; from then on the caller's ids are translated to the
 * backend's and calls are forwarded. Outside Open() a live source id sits in just one of
 * waitingSources_ and deviceIds_, and ids found in neither are ignored.
 */
#include "platform/audio/deferred_device.h"

namespace platform::audio {

DeferredDevice::DeferredDevice(Opener opener, std::function<double()> now)
    : opener_(std::move(opener)), now_(std::move(now)) {}

void DeferredDevice::Open() {
  // A second call must not replace the backend, since deviceIds_ holds ids that only this one
  // issued.
  if (target_) return;
  target_ = opener_();
  if (!target_) target_ = MakeSilentBackend();
  if (silenced_) target_->SetSilenced(true);
  for (auto& clip : preloads_) target_->Preload(clip);
  preloads_.clear();
  for (auto& [id, waiting] : waitingSources_) {
    SourceId deviceId = target_->CreateSource();
    deviceIds_[id] = deviceId;
    target_->SetSourceVolume(deviceId, waiting.volume);
    if (waiting.playing) target_->PlaySource(deviceId, waiting.clip, waiting.volume, waiting.loop);
  }
  waitingSources_.clear();
  // Read once, after the opener and the preloads have run, so the time they took counts towards a
  // shot's age. If that is at 10.5, a shot asked for at 10.3 plays (0.2 s) and one from 10.0 is
  // dropped (0.5 s).
  const double now = now_();
  for (auto& shot : oneShots_) {
    if (now - shot.askedAt <= kLateOneShotSeconds) target_->PlayOneShot(shot.clip, shot.volume);
  }
  oneShots_.clear();
}

void DeferredDevice::PlayOneShot(const std::string& clip, float volume) {
  if (target_) return target_->PlayOneShot(clip, volume);
  oneShots_.push_back({clip, volume, now_()});
}

bool DeferredDevice::Preload(const std::string& clip) {
  if (target_) return target_->Preload(clip);
  preloads_.push_back(clip);
  // Says only that the request was kept; Open() does not look at the real result.
  return true;
}

SourceId DeferredDevice::CreateSource() {
  // One counter serves both states, so ids given out before and after Open() cannot clash. The
  // first is 1.
  SourceId id = ++lastId_;
  if (target_) {
    deviceIds_[id] = target_->CreateSource();
  } else {
    waitingSources_[id] = WaitingSource{};
  }
  return id;
}

void DeferredDevice::ReleaseSource(SourceId source) {
  waitingSources_.erase(source);
  if (auto it = deviceIds_.find(source); it != deviceIds_.end()) {
    target_->ReleaseSource(it->second);
    deviceIds_.erase(it);
  }
}

void DeferredDevice::PlaySource(SourceId source, const std::string& clip, float volume, bool loop) {
  if (auto it = deviceIds_.find(source); it != deviceIds_.end()) {
    return target_->PlaySource(it->second, clip, volume, loop);
  }
  if (auto it = waitingSources_.find(source); it != waitingSources_.end()) {
    // Replaces the whole entry, so of several requests made before Open() just the last is played.
    it->second = WaitingSource{clip, volume, loop, true};
  }
}

void DeferredDevice::StopSource(SourceId source) {
  if (auto it = deviceIds_.find(source); it != deviceIds_.end()) {
    return target_->StopSource(it->second);
  }
  if (auto it = waitingSources_.find(source); it != waitingSources_.end()) {
    it->second.playing = false;
  }
}

void DeferredDevice::SetSourceVolume(SourceId source, float volume) {
  if (auto it = deviceIds_.find(source); it != deviceIds_.end()) {
    return target_->SetSourceVolume(it->second, volume);
  }
  if (auto it = waitingSources_.find(source); it != waitingSources_.end()) {
    it->second.volume = volume;
  }
}

bool DeferredDevice::SourcePlaying(SourceId source) const {
  if (auto it = deviceIds_.find(source); it != deviceIds_.end()) {
    return target_->SourcePlaying(it->second);
  }
  auto it = waitingSources_.find(source);
  return it != waitingSources_.end() && it->second.playing;
}

void DeferredDevice::SetSilenced(bool silenced) {
  // Kept even without a target, because Open() passes it on before it replays anything.
  silenced_ = silenced;
  if (target_) target_->SetSilenced(silenced);
}

}  // namespace platform::audio
