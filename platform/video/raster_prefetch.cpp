#include "platform/video/raster_prefetch.h"

#include <exception>

#include "platform/assets.h"
#include "platform/run_ahead.h"
#include "platform/ui/sprite.h"
#include "platform/video/screen_filling_pictures.h"
#include "platform/video/svg_raster.h"

namespace platform::video {
namespace {

void LearnFromPixels(PrefetchedRaster& raster) {
  raster.opaque = IsOpaque(raster.surface.get());
  raster.opaqueRows = OpaqueRows(raster.surface.get());
  raster.outline = AlphaHash(raster.surface.get());
}

// Each screen-filling picture of the first scene, rasterised as the sprite cache would make it
// for a picture drawn settled over a window of `windowSize` pixels, untinted and upright.
std::vector<PrefetchedRaster> GuessFirstFrame(glm::ivec2 windowSize, const FirstFrameGuess& guess) {
  std::vector<PrefetchedRaster> rasters;
  const auto text = assets::Read(guess.scene);
  if (!text) return rasters;
  const nlohmann::json scene = nlohmann::json::parse(*text, nullptr, false);
  KeepRasterMemoryCompact();
  for (const std::string& name : ScreenFillingPictures(scene)) {
    auto bytes = assets::Read(name);
    if (!bytes) continue;
    ui::SpriteRef sprite;
    try {
      sprite = ui::MakeSprite(name, std::move(*bytes));
    } catch (const std::exception&) {
      continue;  // the frame reports it when it draws it
    }
    PrefetchedRaster raster;
    raster.fromFile = false;
    raster.key = RasterKey{HashPictureBytes(sprite->bytes()),
                           windowSize.x,
                           windowSize.y,
                           false,
                           kNoTint,
                           guess.pixelFormat};
    raster.surface.reset(RasteriseSvg(sprite->bytes(), sprite->size(), windowSize,
                                      guess.pixelFormat, guess.threads));
    if (!raster.surface) continue;
    LearnFromPixels(raster);
    rasters.push_back(std::move(raster));
  }
  return rasters;
}

FirstFramePrefetch PrefetchRasters(const RasterFileCache& files, glm::ivec2 windowSize,
                                   const FirstFrameGuess& guess) {
  FirstFramePrefetch prefetch;
  prefetch.list = files.ReadFirstFrame();
  if (prefetch.list.windowWidth != windowSize.x || prefetch.list.windowHeight != windowSize.y) {
    if (!guess.scene.empty() && guess.pixelFormat != 0) {
      prefetch.rasters = GuessFirstFrame(windowSize, guess);
    }
    return prefetch;
  }
  for (const RasterKey& key : prefetch.list.keys) {
    PrefetchedRaster raster;
    raster.key = key;
    const bool loaded = files.Load(key, [&](int w, int h) {
      raster.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, key.pixelFormat));
      SDL_Surface* s = raster.surface.get();
      return s ? RasterPixels{w, h, s->pitch, s->pixels} : RasterPixels{};
    });
    if (!loaded || !raster.surface) continue;
    LearnFromPixels(raster);
    prefetch.rasters.push_back(std::move(raster));
  }
  return prefetch;
}

}  // namespace

FirstFramePrefetch PrefetchFirstFrame(const RasterFileCache& files, glm::ivec2 windowSize,
                                      const FirstFrameGuess& guess) {
  // The pictures first: they are the larger part of the frame.
  FirstFramePrefetch prefetch = PrefetchRasters(files, windowSize, guess);
  prefetch.textList = ReadFirstFrameTexts(files.folder());
  if (guess.texts && prefetch.textList.windowWidth == windowSize.x &&
      prefetch.textList.windowHeight == windowSize.y) {
    prefetch.texts = RenderTextsAhead(prefetch.textList.requests);
  }
  return prefetch;
}

std::future<FirstFramePrefetch> PrefetchFirstFrameOnAThread(const RasterFileCache& files,
                                                            glm::ivec2 windowSize,
                                                            FirstFrameGuess guess) {
  return RunAhead([&files, windowSize, guess = std::move(guess)] {
    try {
      return PrefetchFirstFrame(files, windowSize, guess);
    } catch (const std::exception&) {
      return FirstFramePrefetch{};  // the frame reads its rasters itself
    }
  });
}

}  // namespace platform::video
