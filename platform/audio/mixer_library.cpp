/*
 * Loads the SDL_mixer shared library at run time and fills a table of function pointers from it.
 * The caller gets a complete table or nullptr, never a partly filled one. Success is remembered in
 * function statics, so later calls return the same pointer without another lookup, while a failed
 * call leaves the flag unset and the next call tries again.
 */
#include "platform/audio/mixer_library.h"

#include "platform/loaded_functions.h"

namespace platform::audio {
namespace {

// Android packs it in the application's library folder under its link name.
#if defined(__ANDROID__)
constexpr const char* kMixerFile = "libSDL2_mixer.so";
#else
// The versioned name is the one runtime packages install; the bare .so link usually comes with
// development packages.
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
#endif

}  // namespace

const MixerLibrary* LoadMixer() {
  static MixerLibrary mixer{};
  static bool loaded = false;
  if (loaded) return &mixer;
  void* library = SDL_LoadObject(kMixerFile);
  if (!library) return nullptr;
  // Filled apart from the static table, which is written only once every lookup has succeeded.
  MixerLibrary found{};
  const bool complete = FindFunction(library, "Mix_OpenAudio", found.OpenAudio) &&
                        FindFunction(library, "Mix_CloseAudio", found.CloseAudio) &&
                        FindFunction(library, "Mix_QuerySpec", found.QuerySpec) &&
                        FindFunction(library, "Mix_AllocateChannels", found.AllocateChannels) &&
                        FindFunction(library, "Mix_ReserveChannels", found.ReserveChannels) &&
                        FindFunction(library, "Mix_GroupChannels", found.GroupChannels) &&
                        FindFunction(library, "Mix_GroupAvailable", found.GroupAvailable) &&
                        FindFunction(library, "Mix_GroupOldest", found.GroupOldest) &&
                        FindFunction(library, "Mix_LoadWAV_RW", found.LoadWAV_RW) &&
                        FindFunction(library, "Mix_FreeChunk", found.FreeChunk) &&
                        FindFunction(library, "Mix_PlayChannel", found.PlayChannel) &&
                        FindFunction(library, "Mix_HaltChannel", found.HaltChannel) &&
                        FindFunction(library, "Mix_Playing", found.Playing) &&
                        FindFunction(library, "Mix_GetChunk", found.GetChunk) &&
                        FindFunction(library, "Mix_Volume", found.Volume) &&
                        FindFunction(library, "Mix_Pause", found.Pause) &&
                        FindFunction(library, "Mix_Resume", found.Resume);
  // The chain above stops at the first function not found. Unloading makes the pointers already
  // found dangle, but they go with the local table.
  if (!complete) {
    SDL_UnloadObject(library);
    return nullptr;
  }
  // Kept loaded: closing the device leaves the library for a device opened later.
  mixer = found;
  loaded = true;
  return &mixer;
}

}  // namespace platform::audio
