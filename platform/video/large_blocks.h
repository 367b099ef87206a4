#pragma once
// SDL's large blocks (the pixels of surfaces and textures) mapped from the system with their
// pages already in place. A fresh block's pages otherwise fault one at a time as they are
// first written, and a first frame makes several screens' worth of pixels: mapping a block
// whole in one call costs about half as much. Smaller blocks stay with the C library, and a
// large block goes back to the system when it is freed, as the C library does for blocks this
// large. Inside the platform only.

#include <cstddef>

namespace platform::video {

// Hands SDL these functions for its memory. Call before any thread starts, so that no
// allocation races the change; blocks SDL got earlier are still freed correctly.
void MapLargeBlocksReady();

// The functions themselves.
namespace large_blocks {
inline constexpr size_t kMappedFrom = 128 * 1024;
void* Allocate(size_t size);
void* AllocateZeroed(size_t count, size_t size);
void* Reallocate(void* block, size_t size);
void Free(void* block);
// The bytes of all blocks mapped and not yet freed.
size_t MappedBytes();

// While one lives, blocks are mapped without their pages, which fault in as they are written.
// Putting a block's pages in place holds the process's mapping lock, and a start's read-ahead
// threads, making several screens' worth of pixels, would hold it against the window's own
// opening on the main thread (SDL's video start took about 3 ms longer at 540 x 960, 6 ms at
// 1080 x 1920).
class LazyPages {
 public:
  LazyPages();
  ~LazyPages();
  LazyPages(const LazyPages&) = delete;
  LazyPages& operator=(const LazyPages&) = delete;
};
}  // namespace large_blocks

}  // namespace platform::video
