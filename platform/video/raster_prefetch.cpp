#include "platform/video/raster_prefetch.h"

#include <exception>

#include "platform/run_ahead.h"

namespace platform::video {

FirstFramePrefetch PrefetchFirstFrame(const RasterFileCache& files, glm::ivec2 windowSize) {
  FirstFramePrefetch prefetch;
  prefetch.list = files.ReadFirstFrame();
  if (prefetch.list.windowWidth != windowSize.x || prefetch.list.windowHeight != windowSize.y) {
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
    raster.opaque = IsOpaque(raster.surface.get());
    raster.opaqueRows = OpaqueRows(raster.surface.get());
    raster.outline = AlphaHash(raster.surface.get());
    prefetch.rasters.push_back(std::move(raster));
  }
  return prefetch;
}

std::future<FirstFramePrefetch> PrefetchFirstFrameOnAThread(const RasterFileCache& files,
                                                            glm::ivec2 windowSize) {
  return RunAhead([&files, windowSize] {
    try {
      return PrefetchFirstFrame(files, windowSize);
    } catch (const std::exception&) {
      return FirstFramePrefetch{};  // the frame reads its rasters itself
    }
  });
}

}  // namespace platform::video
