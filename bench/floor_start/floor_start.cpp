// The floor for start-up: a bare SDL2 program that opens a window of the given size the way the
// game does (resizable, high-DPI aware; offscreen with --offscreen), makes the software
// renderer, loads ready-made pictures and presents one frame of them, then says so on its
// output, as the game's --exit-after-first-frame probe does. What the game needs beyond this is
// its own.
//
// The frame paints about what the game's splash frame does: one screen of opaque pixels copied
// (a backdrop) and 0.84 of a screen blended (three large translucent pictures over it). The
// pictures are BMP files, which SDL reads alone, written once beforehand by --make-pictures
// (not timed).
// Usage: fenzo_floor_start [--offscreen] [--pictures DIR] WxH
//        fenzo_floor_start --make-pictures DIR WxH

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kEmblems = 3;
// An emblem's share of the screen's width and height: three of them blend 0.84 screens.
constexpr float kEmblemWidth = 0.42f;
constexpr float kEmblemHeight = 0.667f;

std::string PicturePath(const std::string& folder, const char* name) {
  return folder + "/" + name + ".bmp";
}

// Fills an ARGB surface from a function of the pixel's place, both in 0..1.
template <typename Colour>
SDL_Surface* Picture(int width, int height, Colour colour) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      row[x] =
          colour((x + 0.5f) / static_cast<float>(width), (y + 0.5f) / static_cast<float>(height));
    }
  }
  return surface;
}

Uint32 Argb(float a, float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

bool Save(SDL_Surface* surface, const std::string& path) {
  const bool saved = surface && SDL_SaveBMP(surface, path.c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  return saved;
}

bool MakePictures(const std::string& folder, int width, int height) {
  const bool backdrop = Save(
      Picture(width, height,
              [](float, float y) { return Argb(1.0f, 0.10f, 0.35f + 0.15f * (1 - y), 0.30f); }),
      PicturePath(folder, "backdrop"));
  const int emblemW = std::max(1, static_cast<int>(width * kEmblemWidth));
  const int emblemH = std::max(1, static_cast<int>(height * kEmblemHeight));
  const bool emblem = Save(Picture(emblemW, emblemH,
                                   [](float x, float y) {
                                     // A rounded card with soft edges and a yellow star-ish core.
                                     const float ex = std::abs(x - 0.5f) * 2,
                                                 ey = std::abs(y - 0.5f) * 2;
                                     const float d = std::max(ex, ey);
                                     const float alpha = std::clamp((1.0f - d) * 12.0f, 0.0f, 1.0f);
                                     const bool core = ex * ex + ey * ey < 0.2f;
                                     return core ? Argb(alpha, 0.98f, 0.80f, 0.20f)
                                                 : Argb(alpha * 0.9f, 0.97f, 0.95f, 0.90f);
                                   }),
                           PicturePath(folder, "emblem"));
  return backdrop && emblem;
}

SDL_Texture* Load(SDL_Renderer* renderer, const std::string& path, SDL_BlendMode blend) {
  SDL_Surface* surface = SDL_LoadBMP(path.c_str());
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, blend);
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540;
  int height = 960;
  bool offscreen = false;
  std::string pictures;
  std::string makePictures;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) {
      offscreen = true;
    } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
      pictures = argv[++i];
    } else if (std::strcmp(argv[i], "--make-pictures") == 0 && i + 1 < argc) {
      makePictures = argv[++i];
    } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr,
                   "usage: fenzo_floor_start [--offscreen] [--pictures DIR] WxH\n"
                   "       fenzo_floor_start --make-pictures DIR WxH\n");
      return 2;
    }
  }
  if (!makePictures.empty()) return MakePictures(makePictures, width, height) ? 0 : 1;
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_Texture* backdrop = nullptr;
  SDL_Texture* emblem = nullptr;
  if (!pictures.empty()) {
    backdrop = Load(renderer, PicturePath(pictures, "backdrop"), SDL_BLENDMODE_NONE);
    emblem = Load(renderer, PicturePath(pictures, "emblem"), SDL_BLENDMODE_BLEND);
    if (!backdrop || !emblem) return 1;
  }
  int pixelsW = width;
  int pixelsH = height;
  SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
  if (backdrop) {
    SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
    int w = 0;
    int h = 0;
    SDL_QueryTexture(emblem, nullptr, nullptr, &w, &h);
    for (int i = 0; i < kEmblems; ++i) {
      // Fanned out a little across the screen, as the splash's cards are.
      SDL_Rect place{pixelsW / 2 - w / 2 + (i - 1) * pixelsW / 10, pixelsH / 2 - h / 2, w, h};
      SDL_RenderCopy(renderer, emblem, nullptr, &place);
    }
  } else {
    SDL_SetRenderDrawColor(renderer, 0x2a, 0x6e, 0x5a, 0xff);
    SDL_RenderClear(renderer);
  }
  SDL_RenderPresent(renderer);
  const Uint64 ms = SDL_GetTicks64();
  std::printf("first frame drawn after %llu ms\n", static_cast<unsigned long long>(ms));
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
