/*
 * Fetches SDL's preference folder and returns it as a filesystem path.
 */
#include "platform/storage.h"

#include <SDL.h>

namespace platform {

std::filesystem::path PreferenceFolder() {
  char* folder = SDL_GetPrefPath("FenzoStudio", "Fenzo");
  if (!folder) return {};
  std::filesystem::path path(folder);
  // SDL allocated the string; path already holds its own copy.
  SDL_free(folder);
  return path;
}

}  // namespace platform
