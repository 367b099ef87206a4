/*
 * Logs playback calls as AudioEvent values and tracks which sources count as playing, without
 * making a sound. The calls append to events_, Lines() and its relatives filter or format that
 * list, and SourcePlaying() answers from the separate playing_ map. Clear() therefore empties the
 * log but leaves the playing state and the id counter as they were. Creating a source adds to the
 * map but logs no event.
 */
#include "platform/audio/recording_backend.h"

#include <cstdio>
#include <utility>

namespace platform::audio {
namespace {

AudioEvent Event(AudioEvent::Kind kind, SourceId source, std::string clip = {}, float volume = 0,
                 bool loop = false) {
  AudioEvent event;
  event.kind = kind;
  event.source = source;
  event.clip = std::move(clip);
  event.volume = volume;
  event.loop = loop;
  return event;
}

// %g drops trailing zeros and keeps six significant digits: 1.0f gives "1", and 0.1f gives "0.1"
// although its exact value is slightly larger.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string Describe(const AudioEvent& event) {
  const std::string source = std::to_string(event.source);
  switch (event.kind) {
    case AudioEvent::Kind::OneShot:
      return "one-shot " + event.clip + " " + Number(event.volume);
    case AudioEvent::Kind::Play:
      return "play " + source + " " + event.clip + " " + Number(event.volume) +
             (event.loop ? " loop" : " once");
    case AudioEvent::Kind::Stop:
      return "stop " + source;
    case AudioEvent::Kind::Volume:
      return "volume " + source + " " + Number(event.volume);
    case AudioEvent::Kind::Release:
      return "release " + source;
  }
  // Reached only for a value outside the enum, since each kind returns above.
  return "?";
}

std::vector<std::string> RecordingBackend::Lines() const {
  std::vector<std::string> lines;
  for (const AudioEvent& event : events_) lines.push_back(Describe(event));
  return lines;
}

std::vector<AudioEvent> RecordingBackend::OneShots() const {
  std::vector<AudioEvent> found;
  for (const AudioEvent& event : events_) {
    if (event.kind == AudioEvent::Kind::OneShot) found.push_back(event);
  }
  return found;
}

std::vector<std::string> RecordingBackend::SourceLines() const {
  std::vector<std::string> lines;
  for (const AudioEvent& event : events_) {
    if (event.kind != AudioEvent::Kind::OneShot) lines.push_back(Describe(event));
  }
  return lines;
}

void RecordingBackend::PlayOneShot(const std::string& clip, float volume) {
  // Source 0 means no source here: CreateSource() increments before it hands out an id, so real
  // ids start at 1.
  events_.push_back(Event(AudioEvent::Kind::OneShot, 0, clip, volume));
}

SourceId RecordingBackend::CreateSource() {
  playing_[++lastSource_] = false;
  return lastSource_;
}

void RecordingBackend::ReleaseSource(SourceId source) {
  events_.push_back(Event(AudioEvent::Kind::Release, source));
  playing_.erase(source);
}

void RecordingBackend::PlaySource(SourceId source, const std::string& clip, float volume,
                                  bool loop) {
  events_.push_back(Event(AudioEvent::Kind::Play, source, clip, volume, loop));
  playing_[source] = true;
}

void RecordingBackend::StopSource(SourceId source) {
  events_.push_back(Event(AudioEvent::Kind::Stop, source));
  // Looked up with find because operator[] would add an entry for an unknown id; the stop is
  // logged either way.
  if (auto found = playing_.find(source); found != playing_.end()) found->second = false;
}

void RecordingBackend::SetSourceVolume(SourceId source, float volume) {
  // Logged as passed, with no clamping, and the playing state is untouched.
  events_.push_back(Event(AudioEvent::Kind::Volume, source, {}, volume));
}

bool RecordingBackend::SourcePlaying(SourceId source) const {
  auto found = playing_.find(source);
  return found != playing_.end() && found->second;
}

}  // namespace platform::audio
