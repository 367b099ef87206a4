#pragma once
// Pictures rasterised at the pixel size they are drawn at, so that they are crisp on every
// screen and copied 1:1 (which is also what the software renderer does fastest). While a
// picture's size changes from frame to frame (a scale tween) its size is rounded up to a
// multiple of 16 pixels, so that it is rasterised a few times rather than every frame. Rasters
// are kept by picture and size; the least recently drawn go when the budget is full. Large
// settled ones can also be kept in files, for the next start. A frame's new pictures are made
// together on several threads. Inside the display only.

#include <SDL.h>

#include <cstdint>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "platform/video/raster_file_cache.h"

namespace platform::video {

// Columns [begin, end) of one row of a raster.
struct Span {
  int begin = 0;
  int end = 0;
};

struct CachedTexture {
  SDL_Texture* texture = nullptr;  // nullptr: the picture could not be rasterised
  uint64_t serial = 0;             // unique per raster, for telling drawn frames apart
  glm::ivec2 size{0};
  bool opaque = false;  // every pixel fully opaque: may be copied without blending
  // Per row, the run of fully opaque pixels through the centre column (for a rounded card, the
  // card less its corners' outside): whatever lies under it on screen need not be drawn.
  std::vector<Span> opaqueRows;
  uint64_t outline = 0;  // a hash of the alpha channel: rasters of one outline share it
  int64_t lastUsedFrame = 0;
};

// The window's pixel layout with an alpha channel added (ARGB8888 when it cannot be told):
// rasters in it are blended by the software renderer's fast routine.
Uint32 ScreenLayoutWithAlpha(SDL_Renderer* renderer);
// Serial numbers of rasters, shared by every cache of the process.
uint64_t NextTextureSerial();
// Whether every pixel of a surface with an alpha channel is fully opaque.
bool IsOpaque(SDL_Surface* surface);
// Per row, the run of fully opaque pixels through the centre column (empty where the centre
// column is not opaque); nothing for a surface it cannot read. 32-bit surfaces only.
std::vector<Span> OpaqueRows(SDL_Surface* surface);
// A hash of a 32-bit surface's alpha channel (0 without one).
uint64_t AlphaHash(SDL_Surface* surface);
// Turns a 32-bit surface half round in place, as drawing it at 180 degrees would.
void RotateHalfTurn(SDL_Surface* surface);

// Multiplies a 32-bit surface's colours by `tint` (0xRRGGBB) as SDL's colour modulation does.
void ApplyTint(SDL_Surface* surface, uint32_t tint);

inline constexpr uint32_t kNoTint = 0xFFFFFF;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// A kept raster read back from its file ahead of its first use (on any thread), or made then
// (not yet in a file, so kept like any raster made), with what the cache learns from its pixels.
struct PrefetchedRaster {
  RasterKey key;
  std::unique_ptr<SDL_Surface, SurfaceFree> surface;
  bool fromFile = true;
  bool opaque = false;
  std::vector<Span> opaqueRows;
  uint64_t outline = 0;
};

// Hands the pages of memory freed so far back to the system, where the C library allows it.
// Rasters are large and made on helper threads, each of which leaves its own pool of freed
// memory behind; without this the process keeps the most it ever held.
void GiveBackFreedMemory();

// Sets the C library's allocator up for rasters, once per process, where it allows it: the
// helper threads share one pool of memory instead of each keeping its own (each pool keeps what
// was freed in it), and large blocks (rasters, and the pixels they are made from) are mapped
// apart and given back as soon as they are freed rather than left in the middle of the heap.
// A match's resident memory is then some 2 MB lower at 540 x 960, 8 MB at 1080 x 1920.
void KeepRasterMemoryCompact();

// How many bytes of picture rasters a screen of `pixels` keeps: four screens' worth of 4-byte
// pixels. The busiest frame draws about 3.1 screens' worth (the result panel and the ad over
// the table; a match frame less, the home screen 2.8), so every frame's rasters fit with room
// to spare, while a whole match makes about 5 (cards at every size they fly through, tints,
// turned faces): 10.3 MB at 540 x 960, 41 MB at 1080 x 1920. Those drawn longest ago give way,
// and forty matches hold what one does. Never under 4 MB, for the smallest windows.
size_t SpriteBudgetFor(glm::ivec2 pixels);

// The side of the raster made for a picture drawn settled over `pixels` pixels.
int SettledRasterSide(float pixels);
// Whether a settled raster of this size is worth a file (and so may be read ahead).
bool KeepsRasterInAFile(glm::ivec2 size);

class SpriteCache {
 public:
  // `files`, when given, keeps large rasters across runs; `threads` may share a large
  // picture's rasterisation (0: as many as the processor has).
  SpriteCache(SDL_Renderer* renderer, size_t budgetBytes, RasterFileCache* files = nullptr,
              int threads = 0)
      : renderer_(renderer), budgetBytes_(budgetBytes), files_(files), threads_(threads) {
    KeepRasterMemoryCompact();
  }
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // A raster covering `pixelSize`, of that size when `settled`, else rounded up to the size
  // step; nullptr when there is nothing to draw. `halfTurn`: the picture turned 180 degrees,
  // so that a quad upside down (the far seat) is a plain copy rather than a rotation per frame.
  // `tint` (0xRRGGBB) is multiplied into the raster's colours as SDL's colour modulation
  // would: the software renderer blends an unmodulated texture several times faster.
  const CachedTexture* Get(const ui::Sprite& sprite, glm::vec2 pixelSize, bool settled,
                           int64_t frame, bool halfTurn = false, uint32_t tint = kNoTint);
  // Frees the rasters not drawn for kForgetUndrawnFrames frames, then the least recently drawn
  // ones not drawn in `frame` while over the budget.
  void Trim(int64_t frame);
  // Rasters not drawn for this many frames go even under the budget: the sizes a card passed
  // through in flight, the pictures of a screen left. Frames are counted only while the frame loop
  // runs (a still screen sleeps), so what a still screen shows is kept. Two seconds of
  // animation: a match then makes some 20 % more rasters (small ones, sizes in passing made
  // again for the next flight) and holds half a megabyte less at 540 x 960.
  static constexpr int64_t kForgetUndrawnFrames = 120;
  // A new budget (the screen changed size), applied by the next Trim.
  void SetBudget(size_t budgetBytes) { budgetBytes_ = budgetBytes; }
  size_t budget() const { return budgetBytes_; }
  // Textures die with their renderer's device on some systems: forget them all.
  void Clear();
  // Large settled rasters made since the last call go to the file cache, if any, unless they
  // were let go of meanwhile. They wait rather than being written as they are made, so that a
  // screen passing through sizes (a window being resized) writes no files for them.
  void SaveUnsaved();
  // The rasters waiting for SaveUnsaved are not written after all.
  void ForgetUnsaved();
  // Until MakeGathered, a raster not held is noted instead of made, and Get gives nullptr for
  // it: a frame's new pictures are made on other threads from the moment they are noted, while
  // the rest of the frame (its texts) is gathered.
  void GatherMisses();
  // Makes the rasters noted since GatherMisses; true if there were any (the frame's draw list
  // then lacks them and is to be built again).
  bool MakeGathered();

  // Rasters read ahead (while the window opened) for the first frame: one wanted under the
  // very same key is taken from them instead of from its file; DropPrefetched lets the rest go.
  void OfferPrefetched(std::vector<PrefetchedRaster> rasters);
  void DropPrefetched() {
    unusedAhead_ += static_cast<int64_t>(prefetched_.size());
    prefetched_.clear();
  }
  // The keys of the kept rasters made (read back, or rasterised to be written) until now; the
  // noting stops with this call.
  std::vector<RasterKey> TakeKeptMade();

  size_t bytes() const { return bytes_; }
  size_t count() const { return entries_.size(); }
  int64_t rasterisations() const { return rasterisations_; }
  int64_t fileLoads() const { return fileLoads_; }
  // Rasters read ahead that a frame took, and those let go of unused.
  int64_t takenAhead() const { return takenAhead_; }
  int64_t unusedAhead() const { return unusedAhead_; }

 private:
  struct Key {
    std::string sprite;
    int width;
    int height;
    bool halfTurn;
    uint32_t tint;
    auto operator<=>(const Key&) const = default;
  };
  // A raster kept in a file whose pixels are still to be written.
  struct Unsaved {
    Key entry;
    RasterKey key;
    SDL_Surface* surface;
  };
  // A raster to be made: its pixels (read back or rasterised, in the screen's layout, turned
  // and tinted) and what is learnt from them come first, on any thread; the texture after, on
  // the renderer's thread.
  struct PixelJob {
    Key entry;
    const ui::Sprite* sprite = nullptr;
    bool kept = false;  // read from and written to the file cache
    RasterKey key;
    SDL_Surface* surface = nullptr;
    bool fromFile = false;
    bool prefetched = false;  // its pixels and what is learnt from them are here already
    bool started = false;     // being made on a thread of its own
    std::string error;
    bool opaque = false;
    std::vector<Span> opaqueRows;
    uint64_t outline = 0;
  };
  PixelJob MakeJob(const Key& entry, const ui::Sprite& sprite, bool settled);
  void TakePrefetched(PixelJob& job);
  // Thread-safe: touches nothing but the job (and the files).
  void ProducePixels(PixelJob& job, int threads) const;
  CachedTexture FinishTexture(PixelJob& job);
  // Into the first frame's list, when `made` is a kept raster.
  void NoteKeptMade(const PixelJob& job, const CachedTexture& made);
  void StartJob(PixelJob& job);
  int RasterThreads() const;  // sharing each picture's rasterisation
  void WaitForStartedJobs();
  // Frees the rasters not drawn for kForgetUndrawnFrames; the bytes freed.
  size_t ForgetUndrawn(int64_t frame);

  SDL_Renderer* renderer_;
  size_t budgetBytes_;
  RasterFileCache* files_;
  int threads_;
  size_t bytes_ = 0;
  size_t madeSinceGiveBack_ = 0;  // bytes of rasters made since freed memory was handed back
  int64_t rasterisations_ = 0;
  int64_t fileLoads_ = 0;
  int64_t takenAhead_ = 0;
  int64_t unusedAhead_ = 0;
  std::vector<Unsaved> unsaved_;
  std::map<Key, CachedTexture> entries_;
  bool gathering_ = false;
  std::map<Key, PixelJob> wanted_;
  std::vector<std::future<void>> startedJobs_;
  std::vector<PrefetchedRaster> prefetched_;
  bool noteKept_ = true;
  std::vector<RasterKey> keptMade_;
};

}  // namespace platform::video
