// fenzo-gl-probe: opens a hidden window with SDL's accelerated renderer and says on its output
// what it got: "hardware", "software" (an OpenGL that runs in software) or "none". The game asks
// it in a process of its own so that, where the answer is "software", no OpenGL driver (tens of
// megabytes and a thread per core) ever stays loaded in the game. It inherits the game's
// environment, so it meets the same display and driver choices.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/video/gl_kind.h"

int main(int, char**) {
  const char* verdict = "none";
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window =
        SDL_CreateWindow("fenzo-gl-probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer) {
      verdict = platform::video::IsSoftwareOpenGl(renderer) ? "software" : "hardware";
    }
    std::printf("%s\n", verdict);
    std::fflush(stdout);
    // Tearing the driver down properly costs more than the answer; the system frees it all.
    std::_Exit(0);
  }
  std::printf("%s\n", verdict);
  return 0;
}
