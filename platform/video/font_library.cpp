#include "platform/video/font_library.h"

#include <optional>
#include <string>

#include "platform/loaded_functions.h"
#include "platform/run_ahead.h"

namespace platform::video {
namespace {

// Android packs it in the application's library folder under its link name.
#if defined(__ANDROID__)
constexpr const char* kFontsFile = "libSDL2_ttf.so";
#else
constexpr const char* kFontsFile = "libSDL2_ttf-2.0.so.0";
#endif

std::optional<FontLibrary> Load(std::string& error) {
  void* library = SDL_LoadObject(kFontsFile);
  if (!library) {
    error = SDL_GetError();
    return std::nullopt;
  }
  FontLibrary found;
  decltype(&TTF_Init) init = nullptr;
  const bool complete = FindFunction(library, "TTF_Init", init) &&
                        FindFunction(library, "TTF_OpenFontRW", found.OpenFontRW) &&
                        FindFunction(library, "TTF_CloseFont", found.CloseFont) &&
                        FindFunction(library, "TTF_SetFontSize", found.SetFontSize) &&
                        FindFunction(library, "TTF_SetFontHinting", found.SetFontHinting) &&
                        FindFunction(library, "TTF_SetFontDirection", found.SetFontDirection) &&
                        FindFunction(library, "TTF_SetFontScriptName", found.SetFontScriptName) &&
                        FindFunction(library, "TTF_SizeUTF8", found.SizeUTF8) &&
                        FindFunction(library, "TTF_FontHeight", found.FontHeight) &&
                        FindFunction(library, "TTF_FontLineSkip", found.FontLineSkip) &&
                        FindFunction(library, "TTF_RenderUTF8_Blended", found.RenderUTF8_Blended);
  if (!complete || init() != 0) {
    error = SDL_GetError();
    SDL_UnloadObject(library);
    return std::nullopt;
  }
  return found;  // started and kept for the rest of the run
}

}  // namespace

const FontLibrary* LoadFonts() {
  // Made once, by whichever thread comes first; the others wait for it.
  static std::string error;
  static const std::optional<FontLibrary> fonts = Load(error);
  if (!fonts) SDL_SetError("SDL_ttf cannot be loaded: %s", error.c_str());
  return fonts ? &*fonts : nullptr;
}

const FontLibrary& Fonts() {
  return *LoadFonts();
}

std::future<void> LoadFontsAhead() {
  return RunAhead([] { LoadFonts(); });  // without a thread, loaded on first use
}

}  // namespace platform::video
