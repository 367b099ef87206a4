// The floor for a match frame: a bare SDL2 program (no engine, no interface layer) that draws
// the same kind of frame with the same software renderer offscreen — a full-screen background,
// N textured card-sized quads and M text lines — so the match frame's cost can be read against
// what SDL itself needs. Arguments: width, height, quads, text lines.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct FloorScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* background = nullptr;
  SDL_Texture* card = nullptr;
  std::vector<SDL_Texture*> lines;
  int width = 0;
  int height = 0;

  FloorScreen(int w, int h, int textLines) : width(w), height(h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return;
    window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    background = Filled(w, h, 0xff2a6e5a, false);
    card = Filled(w / 5, w / 5 * 7 / 5, 0xfff8f0e0, true);
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", h / 40);
    for (int i = 0; font && i < textLines; ++i) {
      std::string text = "Remaining cards " + std::to_string(30 - i);
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
      lines.push_back(SDL_CreateTextureFromSurface(renderer, surface));
      SDL_FreeSurface(surface);
    }
    if (font) TTF_CloseFont(font);
  }

  // A texture like a rasterised picture: opaque or with rounded, blended edges.
  SDL_Texture* Filled(int w, int h, Uint32 argb, bool blended) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, argb);
    if (blended) {
      Uint32 clear = 0;
      SDL_Rect corners[] = {{0, 0, 4, 4}, {w - 4, 0, 4, 4}, {0, h - 4, 4, 4}, {w - 4, h - 4, 4, 4}};
      for (auto& r : corners) SDL_FillRect(surface, &r, clear);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureBlendMode(texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_FreeSurface(surface);
    return texture;
  }

  void Frame(int quads, int frame) {
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    int cw = width / 5;
    int ch = cw * 7 / 5;
    for (int i = 0; i < quads; ++i) {
      // One quad moves each frame, as a card in flight does.
      int shift = i == 0 ? frame % 50 : 0;
      SDL_Rect where{(i * 37 + shift) % (width - cw), (i * 53) % (height - ch), cw, ch};
      SDL_RenderCopy(renderer, card, nullptr, &where);
    }
    int y = 10;
    for (auto* line : lines) {
      int w = 0, h = 0;
      SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
      SDL_Rect where{10, y, w, h};
      SDL_RenderCopy(renderer, line, nullptr, &where);
      y += h + 4;
    }
    SDL_RenderPresent(renderer);
  }

  // A result screen: the background, a veil, the panel and `clips` blended textures of
  // `clipSide` pixels, as the result panel's clips are.
  void ResultFrame(SDL_Texture* clip, int clipSide, int clips) {
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 115);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 11, 43, 34, 245);
    SDL_Rect panel{width * 80 / 1080, height * 320 / 1920, width * 920 / 1080,
                   height * 1280 / 1920};
    SDL_RenderFillRect(renderer, &panel);
    for (int i = 0; i < clips; ++i) {
      SDL_Rect where{panel.x + 20 + i * (clipSide + 10) % (panel.w - clipSide), panel.y + 40,
                     clipSide, clipSide};
      SDL_RenderCopy(renderer, clip, nullptr, &where);
    }
    SDL_RenderPresent(renderer);
  }

  ~FloorScreen() {
    for (auto* line : lines) SDL_DestroyTexture(line);
    if (card) SDL_DestroyTexture(card);
    if (background) SDL_DestroyTexture(background);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
  }
};

void BM_FloorFrame(benchmark::State& state) {
  const int quads = static_cast<int>(state.range(2));
  FloorScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(3)));
  if (!screen.renderer) return state.SkipWithError("no offscreen renderer");
  int frame = 0;
  for (auto _ : state) screen.Frame(quads, frame++);
}
// The quad and text counts of a match in play (see the match frame benchmark's counters).
BENCHMARK(BM_FloorFrame)
    ->Args({540, 960, 44, 8})
    ->Args({1080, 1920, 44, 8})
    ->Unit(benchmark::kMicrosecond);

// The floor for a result screen with four clips playing (result_screen_bench.cpp): the same
// area drawn every frame, the clips as textures already made. Arguments: width, height, the
// clips' side in reference units (of a 1080 wide layout).
void BM_FloorResultFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  FloorScreen screen(width, static_cast<int>(state.range(1)), 0);
  if (!screen.renderer) return state.SkipWithError("no offscreen renderer");
  const int side = static_cast<int>(state.range(2)) * width / 1080;
  SDL_Texture* clip = screen.Filled(side, side, 0xc0f8c90f, true);
  for (auto _ : state) screen.ResultFrame(clip, side, 4);
  SDL_DestroyTexture(clip);
}
BENCHMARK(BM_FloorResultFrame)
    ->Args({540, 960, 150})
    ->Args({1080, 1920, 150})
    ->Args({540, 960, 300})
    ->Args({1080, 1920, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
