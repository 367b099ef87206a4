#include "platform/audio/mixer_library.h"

namespace platform::audio {
namespace {

// Android packs it in the application's library folder under its link name.
#if defined(__ANDROID__)
constexpr const char* kMixerFile = "libSDL2_mixer.so";
#else
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
#endif

template <typename Function>
bool Find(void* library, const char* name, Function*& into) {
  into = reinterpret_cast<Function*>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

}  // namespace

const MixerLibrary* LoadMixer() {
  static MixerLibrary mixer{};
  static bool loaded = false;
  if (loaded) return &mixer;
  void* library = SDL_LoadObject(kMixerFile);
  if (!library) return nullptr;
  MixerLibrary found{};
  const bool complete =
      Find(library, "Mix_OpenAudio", found.OpenAudio) &&
      Find(library, "Mix_CloseAudio", found.CloseAudio) &&
      Find(library, "Mix_QuerySpec", found.QuerySpec) &&
      Find(library, "Mix_AllocateChannels", found.AllocateChannels) &&
      Find(library, "Mix_ReserveChannels", found.ReserveChannels) &&
      Find(library, "Mix_GroupChannels", found.GroupChannels) &&
      Find(library, "Mix_GroupAvailable", found.GroupAvailable) &&
      Find(library, "Mix_GroupOldest", found.GroupOldest) &&
      Find(library, "Mix_LoadWAV_RW", found.LoadWAV_RW) &&
      Find(library, "Mix_FreeChunk", found.FreeChunk) &&
      Find(library, "Mix_PlayChannel", found.PlayChannel) &&
      Find(library, "Mix_HaltChannel", found.HaltChannel) &&
      Find(library, "Mix_Playing", found.Playing) &&
      Find(library, "Mix_GetChunk", found.GetChunk) && Find(library, "Mix_Volume", found.Volume) &&
      Find(library, "Mix_Pause", found.Pause) && Find(library, "Mix_Resume", found.Resume);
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
