#include "platform/video/font_library.h"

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

// Finds every function and starts the library, which is then kept started for the run.
bool Fill(void* library, FontLibrary& found) {
  decltype(&TTF_Init) init = nullptr;
  return FindFunction(library, "TTF_Init", init) &&
         FindFunction(library, "TTF_OpenFontRW", found.OpenFontRW) &&
         FindFunction(library, "TTF_CloseFont", found.CloseFont) &&
         FindFunction(library, "TTF_SetFontSize", found.SetFontSize) &&
         FindFunction(library, "TTF_SetFontHinting", found.SetFontHinting) &&
         FindFunction(library, "TTF_SetFontDirection", found.SetFontDirection) &&
         FindFunction(library, "TTF_SetFontScriptName", found.SetFontScriptName) &&
         FindFunction(library, "TTF_SizeUTF8", found.SizeUTF8) &&
         FindFunction(library, "TTF_FontHeight", found.FontHeight) &&
         FindFunction(library, "TTF_FontLineSkip", found.FontLineSkip) &&
         FindFunction(library, "TTF_RenderUTF8_Blended", found.RenderUTF8_Blended) && init() == 0;
}

}  // namespace

const FontLibrary* LoadFonts() {
  return LoadLibraryOnce<FontLibrary>("SDL_ttf", kFontsFile, Fill);
}

const FontLibrary& Fonts() {
  return *LoadFonts();
}

std::future<void> LoadFontsAhead() {
  return RunAhead([] { LoadFonts(); });  // without a thread, loaded on first use
}

}  // namespace platform::video
