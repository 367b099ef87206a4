#pragma once
// SDL_mixer, loaded when a sound device opens rather than with the program: with its decoders
// it is some forty shared libraries that the first frame does not need, and that a machine
// without sound never needs. The device back end calls it only through this table.

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::audio {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  int (*AllocateChannels)(int channels);
  int (*ReserveChannels)(int channels);
  int (*GroupChannels)(int from, int to, int tag);
  int (*GroupAvailable)(int tag);
  int (*GroupOldest)(int tag);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
  int (*HaltChannel)(int channel);
  int (*Playing)(int channel);
  Mix_Chunk* (*GetChunk)(int channel);
  int (*Volume)(int channel, int volume);
  void (*Pause)(int channel);
  void (*Resume)(int channel);
};

// The library, loaded on first use and kept for the rest of the run; nullptr (SDL's error says
// why) when it cannot be found or lacks a function.
const MixerLibrary* LoadMixer();

}  // namespace platform::audio
