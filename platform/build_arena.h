#pragma once
// Memory for the objects and components of one scene build (a scene, a template copy): taken
// from the heap as one block and given back as one, when the last thing made in it has gone
// (its last weak reference too). A card copy is seven objects and eight components: one
// allocation instead of fifteen, and one free when the table goes.

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>

namespace platform {

class BuildArena {
 public:
  // Room for `bytes` in the first block; more is taken from the heap when that runs out. The
  // caller holds the arena until Close.
  static BuildArena* Open(size_t bytes);
  // The caller's hold ends; what was made in the arena keeps it until the last of it goes.
  void Close() { Release(); }

  void* Take(size_t bytes, size_t alignment) {
    users_.fetch_add(1, std::memory_order_relaxed);
    return memory_.allocate(bytes, alignment);
  }
  // For what lives inside the things made in the arena and goes with them (an object's list
  // of components): taken without a hold.
  std::pmr::memory_resource& memory() { return memory_; }
  // One of the things taken goes. Its memory is reused by nothing: the arena goes as a whole.
  void Release();

  // Bytes to set aside for one object of type T held by shared_ptr: the object and the
  // pointer's bookkeeping beside it. Generous: too little only costs another block.
  template <typename T>
  static constexpr size_t SharedBytes() {
    return sizeof(T) + alignof(T) + 4 * sizeof(void*);
  }

 private:
  BuildArena(void* buffer, size_t bytes);
  ~BuildArena() = default;

  std::atomic<size_t> users_{1};
  std::pmr::monotonic_buffer_resource memory_;
};

// For std::allocate_shared: the object and its control block go into the arena.
template <typename T>
class BuildArenaAllocator {
 public:
  using value_type = T;
  explicit BuildArenaAllocator(BuildArena& arena) : arena_(&arena) {}
  template <typename U>
  BuildArenaAllocator(const BuildArenaAllocator<U>& other) : arena_(other.arena()) {}

  T* allocate(size_t n) { return static_cast<T*>(arena_->Take(n * sizeof(T), alignof(T))); }
  void deallocate(T*, size_t) { arena_->Release(); }
  BuildArena* arena() const { return arena_; }

  template <typename U>
  bool operator==(const BuildArenaAllocator<U>& other) const {
    return arena_ == other.arena();
  }

 private:
  BuildArena* arena_;
};

}  // namespace platform
