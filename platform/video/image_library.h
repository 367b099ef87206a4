#pragma once
// SDL_image, loaded on first use rather than with the program: with its decoders it is seven
// shared libraries that a start would otherwise wait for before its first line ran. A window
// start loads it on a thread of its own while the window opens (LoadImagesAhead); pictures,
// screenshots and anything else call it only through this table.

#include <SDL.h>
#include <SDL_image.h>

#include <future>

namespace platform::video {

struct ImageLibrary {
  decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
  decltype(&IMG_SavePNG) SavePNG = nullptr;
};

// The library, loaded on first use from any thread and kept for the run; nullptr when it
// cannot be found or lacks a function (SDL's error then says so).
const ImageLibrary* LoadImages();

// Starts LoadImages() on another thread; the first use waits for it if need be.
std::future<void> LoadImagesAhead();

}  // namespace platform::video
