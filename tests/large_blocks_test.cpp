/*
 * Exercises an allocator that serves large blocks as memory mappings and small ones from the C
 * library. MappedBytes() is read before and after an action and the difference is compared, so
 * mappings that are already live do not matter. Two pattern helpers fill a block to its last byte
 * and read it back, to show that it is usable and that a move kept its contents. On Linux the
 * kernel is asked which pages are present. The last test swaps SDL's process-wide allocation
 * functions and puts the old ones back.
 */
#include "platform/video/large_blocks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using namespace platform::video::large_blocks;

bool HoldsPattern(const void* block, size_t size, unsigned char seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < size; ++i) {
    // The cast wraps at 256: with seed 3, byte 36 is 3 + 252 = 255 and byte 37 is 262 - 256 = 6.
    // As 7 is odd, the sequence runs through 256 different values before it repeats, so shifted
    // contents are noticed.
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  }
  return true;
}

void FillPattern(void* block, size_t size, unsigned char seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

#if defined(__linux__)
// How many of the block's pages are in place.
size_t ResidentPages(void* block, size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // mincore writes one byte per page, so a partly used last page needs its own entry: 4097 bytes
  // on 4096-byte pages round up to 2.
  std::vector<unsigned char> resident((size + page - 1) / page);
  // A failed query counts as no pages, so a check that expects the full count fails with it.
  if (mincore(block, size, resident.data()) != 0) return 0;
  size_t count = 0;
  // Bit 0 is the one that says whether the page is in memory; the other bits are masked off.
  for (unsigned char flags : resident) count += flags & 1;
  return count;
}

TEST(LargeBlocks, ABlockComesWithItsPagesUnlessLazyPagesAreAskedFor) {
  constexpr size_t kSize = 1 << 20;
  const size_t pages = kSize / static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* ready = Allocate(kSize);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ResidentPages(ready, kSize), pages);
  void* lazy = nullptr;
  {
    // The inner guard ends before the allocation, so a guard that simply switched laziness off on
    // its way out would give a block with its pages present.
    LazyPages outer;
    { LazyPages inner; }
    lazy = AllocateZeroed(1, kSize);
    ASSERT_NE(lazy, nullptr);
  }
  EXPECT_EQ(ResidentPages(lazy, kSize), 0u) << "the inner one ended, not the outer";
  // Writing to the block touches its pages, which makes the kernel supply them.
  std::memset(lazy, 1, kSize);
  EXPECT_EQ(ResidentPages(lazy, kSize), pages);
  void* again = Allocate(kSize);
  EXPECT_EQ(ResidentPages(again, kSize), pages) << "ready again once none is held";
  Free(ready);
  Free(lazy);
  Free(again);
}
#endif

TEST(LargeBlocks, OnlyBlocksFromTheThresholdUpAreMappedAndAllAreUsableWhole) {
  const struct {
    size_t size;
    bool mapped;
  } cases[] = {{16, false}, {kMappedFrom - 1, false}, {kMappedFrom, true}, {3u << 20, true}};
  for (const auto& c : cases) {
    const size_t before = MappedBytes();
    void* block = Allocate(c.size);
    ASSERT_NE(block, nullptr) << c.size;
    // The counter is expected to move by the size asked for, and by nothing for a block below the
    // threshold.
    EXPECT_EQ(MappedBytes(), before + (c.mapped ? c.size : 0)) << c.size;
    FillPattern(block, c.size, 3);
    EXPECT_TRUE(HoldsPattern(block, c.size, 3)) << c.size;
    Free(block);
    EXPECT_EQ(MappedBytes(), before) << c.size;
  }
}

TEST(LargeBlocks, ReallocatingKeepsTheContentsWhicheverSideTheBlockLives) {
  const struct {
    size_t from, to;
    // Tells whether the result is counted as mapped. The target size alone does not decide it, as
    // the last row shows.
    bool mappedAfter;
  } cases[] = {
      {kMappedFrom, 2 * kMappedFrom, true},  // mapped, grown
      {2 * kMappedFrom, 64, false},          // mapped, shrunk below the threshold
      {64, 4 * kMappedFrom, false},          // the C library's block grows there
  };
  for (const auto& c : cases) {
    const size_t before = MappedBytes();
    void* block = Allocate(c.from);
    FillPattern(block, c.from, 11);
    void* moved = Reallocate(block, c.to);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(MappedBytes(), before + (c.mappedAfter ? c.to : 0)) << c.from << " -> " << c.to;
    // Just the part common to both sizes can survive: going from 2 * kMappedFrom to 64, the first
    // 64 bytes are compared.
    EXPECT_TRUE(HoldsPattern(moved, std::min(c.from, c.to), 11)) << c.from << " -> " << c.to;
    Free(moved);
  }
}

TEST(LargeBlocks, ZeroedBlocksAreZeroAndAnOverflowingCountGetsNothing) {
  // Dirty a mapping first: the zeroed one must not come back with its bytes.
  void* dirty = Allocate(kMappedFrom);
  std::memset(dirty, 0xab, kMappedFrom);
  Free(dirty);
  const size_t before = MappedBytes();
  auto* zeroed = static_cast<unsigned char*>(AllocateZeroed(kMappedFrom / 8, 8));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(MappedBytes(), before + kMappedFrom);
  for (size_t i = 0; i < kMappedFrom; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  Free(zeroed);
  // The product is about twice what size_t can hold, so the call has to return null.
  EXPECT_EQ(AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
}

TEST(LargeBlocks, FreesBlocksOfTheCLibraryAndNothing) {
  Free(nullptr);
  // By its size this block would be a mapping, so Free has to go by where the block came from.
  Free(std::malloc(2 * kMappedFrom));  // as SDL's blocks from before the change are freed
}

TEST(LargeBlocks, SdlSurfacesTakeTheirPixelsFromThemOnceHandedOver) {
  SDL_malloc_func oldMalloc;
  SDL_calloc_func oldCalloc;
  SDL_realloc_func oldRealloc;
  SDL_free_func oldFree;
  SDL_GetMemoryFunctions(&oldMalloc, &oldCalloc, &oldRealloc, &oldFree);
  platform::video::MapLargeBlocksReady();
  const size_t before = MappedBytes();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  // 540 x 960 pixels at 4 bytes each are 2,073,600 bytes. The check is a lower bound because SDL
  // may ask for more than the bare pixels.
  EXPECT_GE(MappedBytes(), before + 540 * 960 * 4);
  SDL_FreeSurface(surface);
  EXPECT_EQ(MappedBytes(), before);
  // Small blocks come from the C library either way, so the old functions can take over again.
  SDL_SetMemoryFunctions(oldMalloc, oldCalloc, oldRealloc, oldFree);
}

}  // namespace
