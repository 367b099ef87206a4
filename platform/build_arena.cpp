/*
 * Places an arena and its first block in one heap allocation and frees both with the last hold.
 */
#include "platform/build_arena.h"

#include <new>

namespace platform {
namespace {
// Rounded up so the buffer behind the arena starts aligned: 100 bytes at alignment 16 become 112.
constexpr size_t kHeader = (sizeof(BuildArena) + alignof(std::max_align_t) - 1) /
                           alignof(std::max_align_t) * alignof(std::max_align_t);
}  // namespace

BuildArena::BuildArena(void* buffer, size_t bytes)
    : memory_(buffer, bytes, std::pmr::new_delete_resource()) {}

BuildArena* BuildArena::Open(size_t bytes) {
  // The arena and its first block in one allocation.
  void* block = ::operator new(kHeader + bytes);
  return new (block) BuildArena(static_cast<char*>(block) + kHeader, bytes);
}

void BuildArena::Release() {
  if (users_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // Hands back any further blocks memory_ took from the heap.
  this->~BuildArena();
  ::operator delete(this);
}

}  // namespace platform
