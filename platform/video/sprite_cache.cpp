#include "platform/video/sprite_cache.h"

#include <algorithm>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/video/svg_raster.h"

namespace platform::video {
namespace {

constexpr int kSizeStep = 16;
constexpr int kMaxSide = 4096;  // what every graphics device can hold
// Smaller rasters are made faster than a file is opened and read.
constexpr int kSmallestKeptArea = 96 * 96;
// Freed memory is handed back once rasters of about this many bytes were made since last time.
constexpr size_t kGiveBackAfterBytes = 1u << 20;

int RasterSide(float pixels, bool settled) {
  if (settled) return SettledRasterSide(pixels);
  int whole = static_cast<int>(std::ceil(std::max(pixels, 1.0f)));
  return std::min((whole + kSizeStep - 1) / kSizeStep * kSizeStep, kMaxSide);
}

size_t BytesOf(const CachedTexture& texture) {
  return static_cast<size_t>(texture.size.x) * static_cast<size_t>(texture.size.y) * 4;
}

}  // namespace

int SettledRasterSide(float pixels) {
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxSide);
}

bool KeepsRasterInAFile(glm::ivec2 size) {
  return size.x * size.y >= kSmallestKeptArea;
}

size_t SpriteBudgetFor(glm::ivec2 pixels) {
  constexpr size_t kScreens = 4;
  constexpr size_t kLeast = 4u << 20;
  const size_t screen =
      static_cast<size_t>(std::max(pixels.x, 0)) * static_cast<size_t>(std::max(pixels.y, 0)) * 4;
  return std::max(kScreens * screen, kLeast);
}

Uint32 ScreenLayoutWithAlpha(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 fallback = SDL_PIXELFORMAT_ARGB8888;
  Uint32 screen = window ? SDL_GetWindowPixelFormat(window) : fallback;
  int bits = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (!SDL_PixelFormatEnumToMasks(screen, &bits, &r, &g, &b, &a) || bits != 32) return fallback;
  Uint32 withAlpha = SDL_MasksToPixelFormatEnum(32, r, g, b, ~(r | g | b));
  return withAlpha == static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN) ? fallback : withAlpha;
}

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void KeepRasterMemoryCompact() {
#if defined(__GLIBC__)
  // The main thread's pool and one for every other thread. The helpers mostly fill buffers they
  // got in one piece, so sharing costs them little waiting.
  constexpr int kPools = 2;
  // A fixed threshold: left to itself the C library raises it to the largest block freed so
  // far, after which every raster lands in the heap and its pages stay when it is freed.
  constexpr int kMappedApartFrom = 128 * 1024;
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_ARENA_MAX, kPools);
    mallopt(M_MMAP_THRESHOLD, kMappedApartFrom);
    mallopt(M_TRIM_THRESHOLD, kMappedApartFrom);
  });
#endif
}

uint64_t NextTextureSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

bool IsOpaque(SDL_Surface* surface) {
  const Uint32 mask = surface->format->Amask;
  if (mask == 0) return true;
  if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

namespace {

Uint32* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

}  // namespace

std::vector<Span> OpaqueRows(SDL_Surface* surface) {
  std::vector<Span> rows;
  if (surface->w <= 0 || surface->h <= 0) return rows;
  const Uint32 mask = surface->format->Amask;
  if (mask == 0) return std::vector<Span>(static_cast<size_t>(surface->h), Span{0, surface->w});
  if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return rows;
  rows.resize(static_cast<size_t>(surface->h));
  const int centre = surface->w / 2;
  for (int y = 0; y < surface->h; ++y) {
    const Uint32* row = Row(surface, y);
    if ((row[centre] & mask) != mask) continue;
    int begin = centre;
    int end = centre + 1;
    while (begin > 0 && (row[begin - 1] & mask) == mask) --begin;
    while (end < surface->w && (row[end] & mask) == mask) ++end;
    rows[static_cast<size_t>(y)] = Span{begin, end};
  }
  SDL_UnlockSurface(surface);
  return rows;
}

uint64_t AlphaHash(SDL_Surface* surface) {
  const Uint32 mask = surface->format->Amask;
  if (mask == 0 || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return 0;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
  mix(static_cast<uint64_t>(surface->w));
  mix(static_cast<uint64_t>(surface->h));
  for (int y = 0; y < surface->h; ++y) {
    const Uint32* row = Row(surface, y);
    for (int x = 0; x < surface->w; ++x) mix(row[x] & mask);
  }
  SDL_UnlockSurface(surface);
  return hash;
}

void RotateHalfTurn(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return;
  const int w = surface->w;
  const int h = surface->h;
  for (int y = 0; y < (h + 1) / 2; ++y) {
    Uint32* top = Row(surface, y);
    Uint32* bottom = Row(surface, h - 1 - y);
    // The middle row of an odd height pairs with itself: only its first half swaps.
    int columns = top == bottom ? w / 2 : w;
    for (int x = 0; x < columns; ++x) std::swap(top[x], bottom[w - 1 - x]);
  }
  SDL_UnlockSurface(surface);
}

void ApplyTint(SDL_Surface* surface, uint32_t tint) {
  if (tint == kNoTint) return;
  const SDL_PixelFormat& f = *surface->format;
  if (f.BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return;
  const Uint32 by[3] = {(tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
  const Uint32 masks[3] = {f.Rmask, f.Gmask, f.Bmask};
  const Uint8 shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
  for (int y = 0; y < surface->h; ++y) {
    Uint32* row = Row(surface, y);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = row[x] & ~(f.Rmask | f.Gmask | f.Bmask);
      for (int c = 0; c < 3; ++c) {
        Uint32 value = (row[x] & masks[c]) >> shifts[c];
        pixel |= (value * by[c] / 255) << shifts[c];
      }
      row[x] = pixel;
    }
  }
  SDL_UnlockSurface(surface);
}

SpriteCache::~SpriteCache() {
  Clear();
}

void SpriteCache::SaveUnsaved() {
  for (const Unsaved& raster : unsaved_) {
    // A raster already let go of was not needed for long: not worth a file either.
    SDL_Surface* s = raster.surface;
    if (entries_.contains(raster.entry)) {
      files_->Store(raster.key, {s->w, s->h, s->pitch, s->pixels});
    }
    SDL_FreeSurface(raster.surface);
  }
  unsaved_.clear();
}

void SpriteCache::ForgetUnsaved() {
  for (const Unsaved& raster : unsaved_) SDL_FreeSurface(raster.surface);
  unsaved_.clear();
}

void SpriteCache::Clear() {
  ForgetUnsaved();
  gathering_ = false;
  WaitForStartedJobs();
  // No texture made for them yet: only the pixels read ahead or made on a thread.
  for (auto& [key, job] : wanted_) SDL_FreeSurface(job.surface);
  wanted_.clear();
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
  bytes_ = 0;
}

namespace {

SDL_Surface* LoadFromFile(RasterFileCache& files, const RasterKey& key) {
  SDL_Surface* surface = nullptr;
  bool loaded = files.Load(key, [&](int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, key.pixelFormat);
    return surface ? RasterPixels{w, h, surface->pitch, surface->pixels} : RasterPixels{};
  });
  if (loaded) return surface;
  SDL_FreeSurface(surface);
  return nullptr;
}

}  // namespace

SpriteCache::PixelJob SpriteCache::MakeJob(const Key& entry, const ui::Sprite& sprite,
                                           bool settled) {
  PixelJob job;
  job.entry = entry;
  job.sprite = &sprite;
  // Sizes in passing (a scale tween) are not worth a file.
  job.kept = files_ && settled && KeepsRasterInAFile({entry.width, entry.height});
  // The pictures come in RGBA byte order, the screen mostly in ARGB. The software renderer
  // blends a picture in the screen's layout with its fast routine, any other through a generic
  // one several times slower.
  // The picture's bytes are hashed only to name its file.
  job.key = RasterKey{job.kept ? HashPictureBytes(sprite.bytes()) : 0,
                      entry.width,
                      entry.height,
                      entry.halfTurn,
                      entry.tint,
                      ScreenLayoutWithAlpha(renderer_)};
  if (job.kept) TakePrefetched(job);
  return job;
}

void SpriteCache::OfferPrefetched(std::vector<PrefetchedRaster> rasters) {
  prefetched_ = std::move(rasters);
}

void SpriteCache::TakePrefetched(PixelJob& job) {
  auto it = std::find_if(prefetched_.begin(), prefetched_.end(),
                         [&](const PrefetchedRaster& raster) { return raster.key == job.key; });
  if (it == prefetched_.end()) return;
  job.surface = it->surface.release();
  job.fromFile = it->fromFile;
  job.prefetched = true;
  ++takenAhead_;
  job.opaque = it->opaque;
  job.opaqueRows = std::move(it->opaqueRows);
  job.outline = it->outline;
  prefetched_.erase(it);
}

void SpriteCache::NoteKeptMade(const PixelJob& job, const CachedTexture& made) {
  if (job.kept && noteKept_ && made.texture) keptMade_.push_back(job.key);
}

std::vector<RasterKey> SpriteCache::TakeKeptMade() {
  noteKept_ = false;
  return std::exchange(keptMade_, {});
}

void SpriteCache::ProducePixels(PixelJob& job, int threads) const {
  if (job.prefetched) return;
  if (job.kept) job.surface = LoadFromFile(*files_, job.key);
  job.fromFile = job.surface != nullptr;
  if (!job.surface) {
    job.surface = RasteriseSvg(job.sprite->bytes(), job.sprite->size(),
                               {job.entry.width, job.entry.height}, job.key.pixelFormat, threads);
    if (!job.surface) {
      job.error = SDL_GetError();
      return;
    }
    if (job.entry.halfTurn) RotateHalfTurn(job.surface);
    ApplyTint(job.surface, job.entry.tint);
  }
  job.opaque = IsOpaque(job.surface);
  job.opaqueRows = OpaqueRows(job.surface);
  job.outline = AlphaHash(job.surface);
}

CachedTexture SpriteCache::FinishTexture(PixelJob& job) {
  CachedTexture result;
  result.serial = NextTextureSerial();
  if (job.fromFile) {
    ++fileLoads_;
  } else {
    ++rasterisations_;
  }
  if (!job.surface) {
    log::Write("Picture " + job.sprite->name() + " cannot be drawn: " + job.error);
    return result;
  }
  result.texture = SDL_CreateTextureFromSurface(renderer_, job.surface);
  if (result.texture) {
    result.size = {job.surface->w, job.surface->h};
    result.opaque = job.opaque;
    result.opaqueRows = std::move(job.opaqueRows);
    result.outline = job.outline;
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
  }
  if (job.kept && !job.fromFile && result.texture) {
    unsaved_.push_back(Unsaved{job.entry, job.key, job.surface});
  } else {
    SDL_FreeSurface(job.surface);
  }
  job.surface = nullptr;
  return result;
}

const CachedTexture* SpriteCache::Get(const ui::Sprite& sprite, glm::vec2 pixelSize, bool settled,
                                      int64_t frame, bool halfTurn, uint32_t tint) {
  if (!(pixelSize.x >= 0.5f && pixelSize.y >= 0.5f)) return nullptr;  // also NaN
  Key key{sprite.name(), RasterSide(pixelSize.x, settled), RasterSide(pixelSize.y, settled),
          halfTurn, tint};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (gathering_) {
      if (!wanted_.contains(key))
        StartJob(wanted_.emplace(key, MakeJob(key, sprite, settled)).first->second);
      return nullptr;
    }
    PixelJob job = MakeJob(key, sprite, settled);
    ProducePixels(job, threads_);
    it = entries_.emplace(key, FinishTexture(job)).first;
    NoteKeptMade(job, it->second);
    bytes_ += BytesOf(it->second);
    madeSinceGiveBack_ += BytesOf(it->second);
  }
  it->second.lastUsedFrame = frame;
  return it->second.texture ? &it->second : nullptr;
}

void SpriteCache::GatherMisses() {
  gathering_ = true;
}

int SpriteCache::RasterThreads() const {
  return threads_ > 0 ? threads_ : DefaultRasterThreads();
}

void SpriteCache::StartJob(PixelJob& job) {
  // The first few found (the large pictures behind come first) are enough to overlap the
  // frame's texts; the rest wait for MakeGathered's workers, so as not to start a thread (and
  // its bands) for every picture of a busy frame.
  constexpr size_t kStartedEarly = 2;
  if (job.prefetched || startedJobs_.size() >= kStartedEarly) return;
  const int threads = RasterThreads();
  try {
    startedJobs_.push_back(
        std::async(std::launch::async, [this, &job, threads] { ProducePixels(job, threads); }));
    job.started = true;
  } catch (const std::system_error&) {
    // No thread to be had: made with the rest in MakeGathered.
  }
}

void SpriteCache::WaitForStartedJobs() {
  for (std::future<void>& started : startedJobs_) started.get();
  startedJobs_.clear();
}

bool SpriteCache::MakeGathered() {
  gathering_ = false;
  if (wanted_.empty()) return false;
  std::vector<PixelJob*> jobs;
  for (auto& [key, job] : wanted_) {
    if (!job.started) jobs.push_back(&job);
  }
  // The largest first, so that the longest job does not start last.
  std::sort(jobs.begin(), jobs.end(), [](const PixelJob* a, const PixelJob* b) {
    return a->entry.width * a->entry.height > b->entry.width * b->entry.height;
  });
  const int threads = RasterThreads();
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) ProducePixels(*jobs[i], threads);
  };
  std::vector<std::thread> helpers;
  const size_t workers = std::min(static_cast<size_t>(threads), jobs.size());
  for (size_t w = 1; w < workers; ++w) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one does the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  // What is ready (read ahead, or made just now) becomes a texture while the pictures started
  // early may still be in the making; then those.
  auto finish = [&](bool started) {
    for (auto& [key, job] : wanted_) {
      if (job.started != started) continue;
      auto it = entries_.emplace(key, FinishTexture(job)).first;
      bytes_ += BytesOf(it->second);
      madeSinceGiveBack_ += BytesOf(it->second);
    }
  };
  finish(false);
  WaitForStartedJobs();
  finish(true);
  // In the pictures' own order, whichever was finished first: the list is compared with the
  // next start's, which reads them all ahead.
  for (auto& [key, job] : wanted_) NoteKeptMade(job, entries_.at(key));
  wanted_.clear();
  // The helpers' scratch and the pixels the textures were made from are freed by now; handing
  // them back costs page faults later, so it waits until there is enough to be worth it.
  if (madeSinceGiveBack_ >= kGiveBackAfterBytes) {
    GiveBackFreedMemory();
    madeSinceGiveBack_ = 0;
  }
  return true;
}

size_t SpriteCache::ForgetUndrawn(int64_t frame) {
  size_t freed = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastUsedFrame < kForgetUndrawnFrames) {
      ++it;
      continue;
    }
    freed += BytesOf(it->second);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = entries_.erase(it);
  }
  bytes_ -= freed;
  return freed;
}

void SpriteCache::Trim(int64_t frame) {
  if (ForgetUndrawn(frame) > 0 && bytes_ <= budgetBytes_) {
    GiveBackFreedMemory();
    madeSinceGiveBack_ = 0;
    return;
  }
  if (bytes_ <= budgetBytes_) return;
  std::vector<std::map<Key, CachedTexture>::iterator> unused;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.lastUsedFrame != frame) unused.push_back(it);
  }
  std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
    return a->second.lastUsedFrame < b->second.lastUsedFrame;
  });
  for (auto it : unused) {
    if (bytes_ <= budgetBytes_) break;
    bytes_ -= BytesOf(it->second);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
  GiveBackFreedMemory();
  madeSinceGiveBack_ = 0;
}

}  // namespace platform::video
