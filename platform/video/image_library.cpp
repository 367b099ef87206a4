#include "platform/video/image_library.h"

#include <optional>
#include <string>

#include "platform/loaded_functions.h"
#include "platform/run_ahead.h"

namespace platform::video {
namespace {

// Android packs it in the application's library folder under its link name.
#if defined(__ANDROID__)
constexpr const char* kImageFile = "libSDL2_image.so";
#else
constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";
#endif

std::optional<ImageLibrary> Load(std::string& error) {
  void* library = SDL_LoadObject(kImageFile);
  if (!library) {
    error = SDL_GetError();
    return std::nullopt;
  }
  ImageLibrary found;
  if (!FindFunction(library, "IMG_LoadSizedSVG_RW", found.LoadSizedSVG_RW) ||
      !FindFunction(library, "IMG_SavePNG", found.SavePNG)) {
    error = SDL_GetError();
    SDL_UnloadObject(library);
    return std::nullopt;
  }
  return found;  // kept loaded for the rest of the run
}

}  // namespace

const ImageLibrary* LoadImages() {
  // Made once, by whichever thread comes first; the others wait for it.
  static std::string error;
  static const std::optional<ImageLibrary> images = Load(error);
  if (!images) SDL_SetError("SDL_image cannot be loaded: %s", error.c_str());
  return images ? &*images : nullptr;
}

std::future<void> LoadImagesAhead() {
  return RunAhead([] { LoadImages(); });  // without a thread, loaded on first use
}

}  // namespace platform::video
