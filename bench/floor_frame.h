#pragma once
// The floor for a match frame: a bare SDL2 screen (no engine, no interface layer) drawing the
// same kind of frame with the same software renderer offscreen — a full-screen opaque
// background, card-sized quads (a match's card is 11/60 of the screen's width, 138/99 as tall)
// copied or blended, and text lines — in the amounts of pixels a match frame copies and blends,
// so that the match frame's cost can be read against what SDL itself needs for that much.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace floor_bench {

// Pixels asked of SDL in a frame, counted per call as the display counts them.
struct Pixels {
  uint64_t copied = 0;
  uint64_t blended = 0;
};

// How many opaque and blended card quads fill out a frame to the pixels given.
struct Mix {
  int opaqueQuads = 0;
  int blendedQuads = 0;
};

struct FloorScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* background = nullptr;
  SDL_Texture* card = nullptr;      // rounded corners: blended
  SDL_Texture* cardBack = nullptr;  // square: copied
  std::vector<SDL_Texture*> lines;
  int width = 0;
  int height = 0;
  int cardW = 0;
  int cardH = 0;

  FloorScreen(int w, int h, int textLines) : width(w), height(h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return;
    window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    cardW = w * 11 / 60;
    cardH = cardW * 138 / 99;
    background = Filled(w, h, 0xff2a6e5a, false);
    card = Filled(cardW, cardH, 0xfff8f0e0, true);
    cardBack = Filled(cardW, cardH, 0xff8a2030, false);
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

  uint64_t CardPixels() const { return static_cast<uint64_t>(cardW) * cardH; }
  uint64_t TextPixels() const {
    uint64_t total = 0;
    for (auto* line : lines) {
      int w = 0, h = 0;
      SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
      total += static_cast<uint64_t>(w) * h;
    }
    return total;
  }

  // The card quads that bring this frame's background and text to `target`.
  Mix MixFor(Pixels target) const {
    const double screen = static_cast<double>(width) * height;
    const double card = static_cast<double>(CardPixels());
    auto quads = [&](double pixels) {
      return std::max(0, static_cast<int>(std::lround(pixels / card)));
    };
    return Mix{quads(static_cast<double>(target.copied) - screen),
               quads(static_cast<double>(target.blended) - static_cast<double>(TextPixels()))};
  }

  // One frame; the pixels it asked SDL to copy and blend.
  Pixels Frame(Mix mix, int frame) {
    Pixels pixels;
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    pixels.copied += static_cast<uint64_t>(width) * height;
    const int quads = mix.opaqueQuads + mix.blendedQuads;
    for (int i = 0; i < quads; ++i) {
      // One quad moves each frame, as a card under a finger does.
      int shift = i == 0 ? frame % 2 * 3 : 0;
      SDL_Rect where{(i * 37 + shift) % (width - cardW), (i * 53) % (height - cardH), cardW, cardH};
      bool opaque = i < mix.opaqueQuads;
      SDL_RenderCopy(renderer, opaque ? cardBack : card, nullptr, &where);
      (opaque ? pixels.copied : pixels.blended) += CardPixels();
    }
    int y = 10;
    for (auto* line : lines) {
      int w = 0, h = 0;
      SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
      SDL_Rect where{10, y, w, h};
      SDL_RenderCopy(renderer, line, nullptr, &where);
      pixels.blended += static_cast<uint64_t>(w) * h;
      y += h + 4;
    }
    SDL_RenderPresent(renderer);
    return pixels;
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
    if (cardBack) SDL_DestroyTexture(cardBack);
    if (background) SDL_DestroyTexture(background);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
  }
};

}  // namespace floor_bench
