#pragma once
// Large picture rasters kept as files, so that a later start reads them back instead of
// rasterising again: a full-screen picture takes tens of milliseconds to rasterise (over a
// hundred at 1080 x 1920) and a millisecond or two to read. Inside the display only.
//
// A file holds one raster, named after everything that decides its pixels: the picture's
// bytes, the size, the turn, the tint, the pixel layout and the rasteriser's version, all
// repeated in its header and checked on reading, so a changed picture or library never shows
// an old raster. Files are written under a temporary name and renamed, so a start never reads
// half a file; anything unreadable counts as absent. The least recently used files go when
// the folder holds more than its budget.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

namespace platform::video {

struct RasterKey {
  uint64_t pictureHash = 0;  // of the picture's file bytes
  int width = 0;             // the size asked for
  int height = 0;
  bool halfTurn = false;
  uint32_t tint = 0;
  uint32_t pixelFormat = 0;  // the pixel layout (an SDL_PIXELFORMAT_*), 4 bytes per pixel
  auto operator<=>(const RasterKey&) const = default;
};

// The kept rasters a start's first frame drew, and the window size (in points) it was asked
// for: the next start of that size reads them while its window opens.
struct FirstFrameRasters {
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<RasterKey> keys;
  bool operator==(const FirstFrameRasters&) const = default;
};

// Rows of 4-byte pixels, `pitch` bytes apart.
struct RasterPixels {
  int width = 0;
  int height = 0;
  int pitch = 0;
  void* pixels = nullptr;
};

// A 64-bit hash of a picture's bytes (FNV-1a).
uint64_t HashPictureBytes(std::string_view bytes);

// Writes `file` whole or not at all (into a file of its own beside it, renamed over it once
// `write` succeeded), making its folder first; false when it could not be written.
bool WriteWholeFile(const std::filesystem::path& file, std::ios::openmode mode,
                    const std::function<bool(std::ostream&)>& write);

class RasterFileCache {
 public:
  RasterFileCache(std::filesystem::path folder, uint64_t budgetBytes);

  // Reads the raster stored for `key` into the pixels `make` returns for its size (nothing
  // there: no raster); false when there is none or it is damaged.
  bool Load(const RasterKey& key, const std::function<RasterPixels(int w, int h)>& make) const;
  // Keeps `raster` for `key` (its size may differ from the one asked for, by the picture's own
  // aspect); failures only cost a later rasterisation.
  void Store(const RasterKey& key, const RasterPixels& raster);

  // The list the last start wrote; empty when there is none or it cannot be read. Thread-safe,
  // as Load is.
  FirstFrameRasters ReadFirstFrame() const;
  // Keeps the list for the next start (written whole or not at all).
  void WriteFirstFrame(const FirstFrameRasters& list);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path FileOf(const RasterKey& key) const;
  void TrimToBudget();

  std::filesystem::path folder_;
  uint64_t budgetBytes_;
  bool warned_ = false;  // one log line per run is enough for a cache that cannot be written
};

}  // namespace platform::video
