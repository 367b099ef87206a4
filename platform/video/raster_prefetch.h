#pragma once
// The rasters the last start's first frame drew, read back from their files on another thread
// while the window opens (the display server's answer takes far longer), for the first frame
// to take instead of reading them itself. Only for a window of the size that start asked
// for; a raster the frame wants at any other size, layout or picture simply goes unused.
// Inside the display only.

#include <future>
#include <glm/glm.hpp>
#include <vector>

#include "platform/video/raster_file_cache.h"
#include "platform/video/sprite_cache.h"

namespace platform::video {

struct FirstFramePrefetch {
  FirstFrameRasters list;  // as the last start left it
  std::vector<PrefetchedRaster> rasters;
};

// Reads them on the calling thread; `files` is only read from.
FirstFramePrefetch PrefetchFirstFrame(const RasterFileCache& files, glm::ivec2 windowSize);

// The same on another thread; nothing (an invalid future) when no thread is to be had.
// `files` must outlive the answer.
std::future<FirstFramePrefetch> PrefetchFirstFrameOnAThread(const RasterFileCache& files,
                                                            glm::ivec2 windowSize);

}  // namespace platform::video
