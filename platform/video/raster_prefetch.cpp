#include "platform/video/raster_prefetch.h"

#include <exception>
#include <optional>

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
std::vector<PrefetchedRaster> GuessFirstFrame(glm::ivec2 windowSize, const FirstFrameGuess& guess,
                                              const nlohmann::json& scene) {
  std::vector<PrefetchedRaster> rasters;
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

// The first scene, read and parsed once when a guess needs it; null when it cannot be read.
class FirstScene {
 public:
  explicit FirstScene(const std::string& name) : name_(name) {}
  const nlohmann::json& Get() {
    if (!scene_) {
      const auto text = name_.empty() ? std::nullopt : assets::Read(name_);
      scene_ = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    return *scene_;
  }

 private:
  const std::string& name_;
  std::optional<nlohmann::json> scene_;
};

FirstFramePrefetch PrefetchRasters(const RasterFileCache& files, glm::ivec2 windowSize,
                                   const FirstFrameGuess& guess, FirstScene& scene) {
  FirstFramePrefetch prefetch;
  prefetch.list = files.ReadFirstFrame();
  if (prefetch.list.windowWidth != windowSize.x || prefetch.list.windowHeight != windowSize.y) {
    if (!guess.scene.empty() && guess.pixelFormat != 0) {
      prefetch.rasters = GuessFirstFrame(windowSize, guess, scene.Get());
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
  FirstScene scene(guess.scene);
  // The pictures first: they are the larger part of the frame.
  FirstFramePrefetch prefetch = PrefetchRasters(files, windowSize, guess, scene);
  prefetch.textList = ReadFirstFrameTexts(files.folder());
  if (!guess.texts) return prefetch;
  if (prefetch.textList.windowWidth == windowSize.x &&
      prefetch.textList.windowHeight == windowSize.y) {
    prefetch.texts = RenderTextsAhead(prefetch.textList.requests);
  } else if (!guess.scene.empty()) {
    prefetch.texts = WarmFontsAhead(FontsNamedIn(scene.Get()));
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
