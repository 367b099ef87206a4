#pragma once
// The rasters the last start's first frame drew, read back from their files on another thread
// while the window opens (the display server's answer takes far longer), for the first frame
// to take instead of reading them itself. Only for a window of the size that start asked
// for; a raster the frame wants at any other size, layout or picture simply goes unused.
// A start that finds no list for its size (the very first one) rasterises instead the first
// scene's screen-filling pictures at the window's size and its top canvas's pictures at the
// sizes its file gives them: most of its first frame's pictures, made meanwhile rather than
// after the scene is laid out, and opens the fonts its labels name. Inside the display only.

#include <future>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/video/first_frame_texts.h"
#include "platform/video/raster_file_cache.h"
#include "platform/video/sprite_cache.h"

namespace platform::video {

struct FirstFramePrefetch {
  FirstFrameRasters list;  // as the last start left it
  std::vector<PrefetchedRaster> rasters;
  FirstFrameTexts textList;  // the same for the texts
  TextsAhead texts;
};

// Where the guess of a start without a list comes from, and how it is made.
struct FirstFrameGuess {
  std::string scene;         // the first scene's asset name ("scenes/....json"); empty: no guess
  uint32_t pixelFormat = 0;  // the layout its rasters are made in (the usual screen's)
  int threads = 0;           // sharing each picture's rasterisation; 0: the default
  // Texts may be laid out ahead: the last start's first texts, or without a list of this size a
  // sample in each font the first scene names (the faces are then ready for its first frame).
  bool texts = false;
};

// Reads them (or makes the guess) on the calling thread; `files` is only read from.
FirstFramePrefetch PrefetchFirstFrame(const RasterFileCache& files, glm::ivec2 windowSize,
                                      const FirstFrameGuess& guess = {});

// The same on another thread; nothing (an invalid future) when no thread is to be had.
// `files` must outlive the answer.
std::future<FirstFramePrefetch> PrefetchFirstFrameOnAThread(const RasterFileCache& files,
                                                            glm::ivec2 windowSize,
                                                            FirstFrameGuess guess = {});

}  // namespace platform::video
