#include "platform/frame_thread_queue.h"

namespace platform {

void FrameThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(action));
  pending_.store(posted_.size(), std::memory_order_release);
  // Under the lock, so that the one it wakes cannot be gone by then.
  if (wakeUp_) wakeUp_();
}

void FrameThreadQueue::SetWakeUp(std::function<void()> wakeUp) {
  std::lock_guard lock(mutex_);
  wakeUp_ = std::move(wakeUp);
}

size_t FrameThreadQueue::RunPosted() {
  // A post racing this look is run by the next call, as one that came just after it would.
  if (pending_.load(std::memory_order_acquire) == 0) return 0;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posted_);
    pending_.store(0, std::memory_order_release);
  }
  // Run outside the lock: an action may post again, or take its time.
  for (auto& action : batch) action();
  return batch.size();
}

size_t FrameThreadQueue::PendingCount() const {
  return pending_.load(std::memory_order_acquire);
}

}  // namespace platform
