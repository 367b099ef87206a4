#pragma once
// Functions of a library loaded at run time (SDL_LoadObject), looked up by name.

#include <SDL.h>

#include <optional>
#include <string>

namespace platform {

// Sets `into` to the library's function `name`; false (SDL_GetError says why) when it has none.
template <typename Function>
bool FindFunction(void* library, const char* name, Function*& into) {
  into = reinterpret_cast<Function*>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

// The table `fill` makes from the library `file` (false: it lacks a function or cannot start),
// made once by the first caller from any thread (the others wait for it) and kept loaded for the
// run; nullptr when it cannot be, SDL's error then saying why under the name `what`. One table
// type per library: the table is kept per type.
template <typename Table, typename Fill>
const Table* LoadLibraryOnce(const char* what, const char* file, Fill fill) {
  struct Loaded {
    std::optional<Table> table;
    std::string error;
  };
  static const Loaded loaded = [&] {
    Loaded result;
    Table found{};
    void* library = SDL_LoadObject(file);
    if (library && fill(library, found)) {
      result.table = found;
    } else {
      result.error = SDL_GetError();
      if (library) SDL_UnloadObject(library);
    }
    return result;
  }();
  if (!loaded.table) SDL_SetError("%s cannot be loaded: %s", what, loaded.error.c_str());
  return loaded.table ? &*loaded.table : nullptr;
}

}  // namespace platform
