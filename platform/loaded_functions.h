#pragma once
// Functions of a library loaded at run time (SDL_LoadObject), looked up by name.

#include <SDL.h>

namespace platform {

// Sets `into` to the library's function `name`; false (SDL_GetError says why) when it has none.
template <typename Function>
bool FindFunction(void* library, const char* name, Function*& into) {
  into = reinterpret_cast<Function*>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

}  // namespace platform
