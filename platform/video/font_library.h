#pragma once
// SDL_ttf, loaded at run time rather than with the program: with FreeType, HarfBuzz and what
// they need it is a dozen shared libraries that a start would otherwise map before its first
// line ran. A window start loads it on another thread once SDL's video has started, while the
// window is made (LoadFontsAhead); every text is laid out and drawn through this table.

#include <SDL.h>
#include <SDL_ttf.h>

#include <future>

namespace platform::video {

struct FontLibrary {
  decltype(&TTF_OpenFontRW) OpenFontRW = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontSize) SetFontSize = nullptr;
  decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
  decltype(&TTF_SetFontDirection) SetFontDirection = nullptr;
  decltype(&TTF_SetFontScriptName) SetFontScriptName = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
  decltype(&TTF_FontHeight) FontHeight = nullptr;
  decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

// The library, loaded and started on first use from any thread and kept for the run; nullptr
// when it cannot be found, lacks a function or cannot start (SDL's error then says so).
const FontLibrary* LoadFonts();

// The library for code that holds a font already, which only a loaded library opens.
const FontLibrary& Fonts();

// Starts LoadFonts() on another thread; the first use waits for it if need be.
std::future<void> LoadFontsAhead();

}  // namespace platform::video
