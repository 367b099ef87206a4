/*
 * Ties one music voice to the backend that is current at first use. Play, Stop and SetVolume go
 * through Bound(), which creates the voice on demand; isPlaying() does not, so asking an unused
 * source creates nothing.
 */
#include "platform/audio/music_source.h"

#include <algorithm>
#include <utility>

namespace platform::audio {

MusicSource::~MusicSource() {
  Release();
}

// Moving leaves the other's backend_ null, so its destructor releases nothing and the voice has
// one owner.
MusicSource::MusicSource(MusicSource&& other) noexcept
    : backend_(std::move(other.backend_)),
      id_(std::exchange(other.id_, 0)),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_) {}

MusicSource& MusicSource::operator=(MusicSource&& other) noexcept {
  if (this != &other) {
    // Our own voice must go first: once id_ is overwritten, nothing could release it.
    Release();
    backend_ = std::move(other.backend_);
    id_ = std::exchange(other.id_, 0);
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    loop_ = other.loop_;
  }
  return *this;
}

void MusicSource::Play() {
  Bound().PlaySource(id_, clip_, volume_, loop_);
}

void MusicSource::Stop() {
  Bound().StopSource(id_);
}

bool MusicSource::isPlaying() const {
  return backend_ && backend_->SourcePlaying(id_);
}

void MusicSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Bound().SetSourceVolume(id_, volume_);
}

Backend& MusicSource::Bound() {
  if (!backend_) {
    backend_ = Current();
    id_ = backend_->CreateSource();
  }
  return *backend_;
}

void MusicSource::Release() {
  if (backend_) backend_->ReleaseSource(id_);
  backend_.reset();
  id_ = 0;
}

}  // namespace platform::audio
