#include "platform/frame_thread_queue.h"

namespace platform {

void FrameThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(action));
  // Under the lock, so that the one it wakes cannot be gone by then.
  if (wakeUp_) wakeUp_();
}

void FrameThreadQueue::SetWakeUp(std::function<void()> wakeUp) {
  std::lock_guard lock(mutex_);
  wakeUp_ = std::move(wakeUp);
}

size_t FrameThreadQueue::RunPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posted_);
  }
  // Run outside the lock: an action may post again, or take its time.
  for (auto& action : batch) action();
  return batch.size();
}

size_t FrameThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace platform
