#pragma once
// The sound device, through SDL_mixer: the only code that calls it.
//
// One-shots play on a group of channels of their own: a free one when there is one, else the
// one whose clip started first. Music sources play on reserved channels that one-shots never
// take, each a decoded clip that loops sample-exactly (a whole track held in memory, which
// also lets two sources exist at once, as when a copy of the sound owner arrives with a new
// scene).

#include <memory>

#include "platform/audio/audio.h"

namespace platform::audio {

struct DeviceOptions {
  int frequency = 44100;   // what the game's clips are made at, so nothing is resampled
  int chunkFrames = 1024;  // about 23 ms: short enough for a tap to feel immediate
  int oneShotChannels = 16;
  int musicChannels = 2;
};

// The opened device, or nullptr (with the reason in the log) when there is none or one is
// open already. It closes when the last holder lets go.
std::shared_ptr<Backend> OpenDevice(const DeviceOptions& options = {});

}  // namespace platform::audio
