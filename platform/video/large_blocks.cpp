#include "platform/video/large_blocks.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::video::large_blocks {
namespace {

#if defined(__linux__)
// Every mapped block and its length. Every SDL free looks here; frees are few (surfaces,
// streams, strings) and the lock is short.
struct MappedBlocks {
  std::mutex lock;
  std::unordered_map<const void*, size_t> lengths;
  size_t bytes = 0;
};

MappedBlocks& Mapped() {
  static auto* blocks = new MappedBlocks();  // SDL may free after static destructors ran
  return *blocks;
}

std::atomic<int> lazyPagesWanted{0};

void* MapBlock(size_t size) {
  const int populate = lazyPagesWanted.load(std::memory_order_relaxed) > 0 ? 0 : MAP_POPULATE;
  void* block =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  try {
    std::lock_guard guard(Mapped().lock);
    Mapped().lengths.emplace(block, size);
    Mapped().bytes += size;
  } catch (...) {
    munmap(block, size);
    return nullptr;
  }
  return block;
}

// The block's mapped length, forgotten when `forget`; 0 for a block of the C library.
size_t MappedLength(const void* block, bool forget) {
  std::lock_guard guard(Mapped().lock);
  auto it = Mapped().lengths.find(block);
  if (it == Mapped().lengths.end()) return 0;
  const size_t length = it->second;
  if (forget) {
    Mapped().lengths.erase(it);
    Mapped().bytes -= length;
  }
  return length;
}
#endif

}  // namespace

void* Allocate(size_t size) {
#if defined(__linux__)
  if (size >= kMappedFrom) {
    if (void* block = MapBlock(size)) return block;
  }
#endif
  return std::malloc(size);
}

void* AllocateZeroed(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;  // as calloc answers
#if defined(__linux__)
  // A fresh mapping is zeroed already.
  if (count * size >= kMappedFrom) {
    if (void* block = MapBlock(count * size)) return block;
  }
#endif
  return std::calloc(count, size);
}

void* Reallocate(void* block, size_t size) {
#if defined(__linux__)
  if (const size_t old = block ? MappedLength(block, false) : 0) {
    void* moved = Allocate(size);
    if (!moved) return nullptr;  // the old block stays, as with realloc
    std::memcpy(moved, block, old < size ? old : size);
    Free(block);
    return moved;
  }
#endif
  // A block of the C library grows there: its length is not known here.
  return std::realloc(block, size);
}

void Free(void* block) {
  if (!block) return;
#if defined(__linux__)
  if (const size_t length = MappedLength(block, true)) {
    munmap(block, length);
    return;
  }
#endif
  std::free(block);
}

size_t MappedBytes() {
#if defined(__linux__)
  std::lock_guard guard(Mapped().lock);
  return Mapped().bytes;
#else
  return 0;
#endif
}

LazyPages::LazyPages() {
#if defined(__linux__)
  lazyPagesWanted.fetch_add(1, std::memory_order_relaxed);
#endif
}

LazyPages::~LazyPages() {
#if defined(__linux__)
  lazyPagesWanted.fetch_sub(1, std::memory_order_relaxed);
#endif
}

}  // namespace platform::video::large_blocks

namespace platform::video {

void MapLargeBlocksReady() {
  SDL_SetMemoryFunctions(large_blocks::Allocate, large_blocks::AllocateZeroed,
                         large_blocks::Reallocate, large_blocks::Free);
}

}  // namespace platform::video
