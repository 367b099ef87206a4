#pragma once
// The door by which other threads reach the frame thread. Any thread may Post an action; the
// engine runs the posted actions on the frame thread, in posting order, at the start of its
// real-time phase. (RealtimeScheduler::Post is for the frame thread itself and takes no lock.)
//
// The engine hands the queue out as a shared pointer, so a thread that outlives the engine
// posts into a queue that nobody runs any more instead of into freed memory.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class FrameThreadQueue {
 public:
  // Safe from any thread.
  void Post(std::function<void()> action);
  // Frame thread: runs what was posted before the call began; what those actions post waits
  // for the next run. Returns how many ran.
  size_t RunPosted();
  size_t PendingCount() const;
  // Called after every Post, on the posting thread: a frame loop asleep until input comes
  // (a window's) is woken by it. Empty for none.
  void SetWakeUp(std::function<void()> wakeUp);

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  // posted_.size(), readable without the lock: every frame asks, and almost always nothing
  // was posted.
  std::atomic<size_t> pending_{0};
  std::function<void()> wakeUp_;
};

}  // namespace platform
