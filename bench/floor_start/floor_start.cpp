// The floor for start-up: a bare SDL2 program that opens a window of the given size the way the
// game does (resizable, high-DPI aware; offscreen with --offscreen), makes the software
// renderer, presents one cleared frame and says so on its output, as the game's
// --exit-after-first-frame probe does. What the game needs beyond this is its own.
// Usage: fenzo_floor_start [--offscreen] WxH

#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int width = 540;
  int height = 960;
  bool offscreen = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) {
      offscreen = true;
    } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "usage: fenzo_floor_start [--offscreen] WxH\n");
      return 2;
    }
  }
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0x2a, 0x6e, 0x5a, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const Uint64 ms = SDL_GetTicks64();
  std::printf("first frame drawn after %llu ms\n", static_cast<unsigned long long>(ms));
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
