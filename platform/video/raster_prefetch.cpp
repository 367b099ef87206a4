#include "platform/video/raster_prefetch.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

#include "platform/assets.h"
#include "platform/run_ahead.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/video/first_scene_pictures.h"
#include "platform/video/svg_raster.h"

namespace platform::video {
namespace {

void LearnFromPixels(PrefetchedRaster& raster) {
  raster.opaque = IsOpaque(raster.surface.get());
  raster.opaqueRows = OpaqueRows(raster.surface.get());
  raster.outline = AlphaHash(raster.surface.get());
}

// A picture the first frame is guessed to draw, at the size it would be drawn settled.
struct GuessedRaster {
  ui::SpriteRef sprite;
  glm::ivec2 size;
  RasterKey key;
};

// The first scene's screen-filling pictures at the window's size, and its top canvas's
// pictures at the sizes its file gives them: as the sprite cache would key them for pictures
// drawn settled over a window of `windowSize` pixels, untinted and upright. Each key once.
std::vector<GuessedRaster> GuessFirstFrame(glm::ivec2 windowSize, const FirstFrameGuess& guess,
                                           const nlohmann::json& scene) {
  std::map<std::string, ui::SpriteRef> sprites;
  auto spriteOf = [&](const std::string& name) -> ui::SpriteRef {
    if (auto known = sprites.find(name); known != sprites.end()) return known->second;
    ui::SpriteRef sprite;
    if (auto bytes = assets::Read(name)) {
      try {
        sprite = ui::MakeSprite(name, std::move(*bytes));
      } catch (const std::exception&) {
        // the frame reports it when it draws it
      }
    }
    return sprites[name] = sprite;
  };
  std::vector<GuessedRaster> guessed;
  auto add = [&](const ui::SpriteRef& sprite, glm::ivec2 size) {
    if (!sprite || !KeepsRasterInAFile(size)) return;
    const RasterKey key{
        HashPictureBytes(sprite->bytes()), size.x, size.y, false, kNoTint, guess.pixelFormat};
    const bool known = std::any_of(guessed.begin(), guessed.end(),
                                   [&](const GuessedRaster& other) { return other.key == key; });
    if (!known) guessed.push_back(GuessedRaster{sprite, size, key});
  };
  for (const std::string& name : ScreenFillingPictures(scene)) add(spriteOf(name), windowSize);
  for (const FixedSizePicture& picture : TopCanvasPictures(scene, glm::vec2(windowSize))) {
    const ui::SpriteRef sprite = spriteOf(picture.asset);
    if (!sprite) continue;
    ui::Rect rect{picture.rectMin, picture.rectMax};
    if (picture.preserveAspect) rect = ui::FitKeepingAspect(rect, sprite->size());
    const glm::vec2 pixels = rect.size() * picture.scale;
    if (!(pixels.x >= 0.5f && pixels.y >= 0.5f)) continue;  // nothing to draw (also NaN)
    add(sprite, {SettledRasterSide(pixels.x), SettledRasterSide(pixels.y)});
  }
  return guessed;
}

PrefetchedRaster MakeGuessed(const GuessedRaster& guessed, const FirstFrameGuess& guess) {
  PrefetchedRaster raster;
  raster.fromFile = false;
  raster.key = guessed.key;
  raster.surface.reset(RasteriseSvg(guessed.sprite->bytes(), guessed.sprite->size(), guessed.size,
                                    guess.pixelFormat, guess.threads));
  if (raster.surface) LearnFromPixels(raster);
  return raster;
}

// The largest on this thread, the rest meanwhile on another: the first frame then waits for
// the largest alone.
std::vector<PrefetchedRaster> MakeAllGuessed(std::vector<GuessedRaster> guessed,
                                             const FirstFrameGuess& guess) {
  KeepRasterMemoryCompact();
  std::stable_sort(guessed.begin(), guessed.end(), [](const auto& a, const auto& b) {
    return a.size.x * a.size.y > b.size.x * b.size.y;
  });
  auto makeRest = [&] {
    std::vector<PrefetchedRaster> made;
    for (size_t i = 1; i < guessed.size(); ++i) made.push_back(MakeGuessed(guessed[i], guess));
    return made;
  };
  std::future<std::vector<PrefetchedRaster>> rest;
  if (guessed.size() > 1) rest = RunAhead(makeRest);
  std::vector<PrefetchedRaster> rasters;
  if (!guessed.empty()) rasters.push_back(MakeGuessed(guessed.front(), guess));
  for (PrefetchedRaster& raster : rest.valid() ? rest.get() : makeRest()) {
    rasters.push_back(std::move(raster));
  }
  std::erase_if(rasters, [](const PrefetchedRaster& raster) { return !raster.surface; });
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
      prefetch.rasters = MakeAllGuessed(GuessFirstFrame(windowSize, guess, scene.Get()), guess);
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
  FirstFrameTexts textList = ReadFirstFrameTexts(files.folder());
  const bool textsListed =
      textList.windowWidth == windowSize.x && textList.windowHeight == windowSize.y;
  const bool textsFromScene = guess.texts && !textsListed && !guess.scene.empty();
  if (textsFromScene) scene.Get();  // read here, before two threads want it
  const bool textsWanted = guess.texts && (textsListed || textsFromScene);
  auto makeTexts = [&]() -> TextsAhead {
    if (textsListed) return RenderTextsAhead(textList.requests);
    return WarmFontsAhead(FontsNamedIn(scene.Get()));
  };
  // The texts on a thread of their own while the pictures are made here: the first frame waits
  // for whichever takes longer, not for both.
  std::future<TextsAhead> texts;
  if (textsWanted) texts = RunAhead(makeTexts);
  FirstFramePrefetch prefetch = PrefetchRasters(files, windowSize, guess, scene);
  if (textsWanted) prefetch.texts = texts.valid() ? texts.get() : makeTexts();
  prefetch.textList = std::move(textList);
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
