// The floor for a still screen: a bare SDL2 program that opens a window the way the game does
// (resizable, high-DPI aware; offscreen with --offscreen), makes the software renderer, draws
// one frame and then only when an event comes, sleeping in between. Offscreen, where SDL has
// no events to wait for and its wait would look every millisecond, it sleeps as the game's
// display does there. It ends after --run-seconds (10 unless told).
// Usage: fenzo_floor_still [--offscreen] [--run-seconds S]

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void DrawFrame(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 0x2a, 0x6e, 0x5a, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}
}  // namespace

int main(int argc, char** argv) {
  bool offscreen = false;
  double runSeconds = 10.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) {
      offscreen = true;
    } else if (std::strcmp(argv[i], "--run-seconds") == 0 && i + 1 < argc) {
      runSeconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: fenzo_floor_still [--offscreen] [--run-seconds S]\n");
      return 2;
    }
  }
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  DrawFrame(renderer);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(runSeconds * 1000.0);
  bool quit = false;
  while (!quit && SDL_GetTicks64() < end) {
    const int ms = static_cast<int>(end - SDL_GetTicks64());
    SDL_Event event;
    bool any = false;
    if (offscreen) {
      SDL_Delay(static_cast<Uint32>(ms));
      any = SDL_PollEvent(&event) != 0;
    } else {
      any = SDL_WaitEventTimeout(&event, ms) != 0;
    }
    while (any) {
      if (event.type == SDL_QUIT) quit = true;
      any = SDL_PollEvent(&event) != 0;
    }
    if (!quit) DrawFrame(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
