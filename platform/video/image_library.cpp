#include "platform/video/image_library.h"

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

}  // namespace

const ImageLibrary* LoadImages() {
  return LoadLibraryOnce<ImageLibrary>(
      "SDL_image", kImageFile, [](void* library, ImageLibrary& found) {
        return FindFunction(library, "IMG_LoadSizedSVG_RW", found.LoadSizedSVG_RW) &&
               FindFunction(library, "IMG_SavePNG", found.SavePNG);
      });
}

std::future<void> LoadImagesAhead() {
  return RunAhead([] { LoadImages(); });  // without a thread, loaded on first use
}

}  // namespace platform::video
