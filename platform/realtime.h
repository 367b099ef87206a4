#pragma once
// Cancellable real-time waits and the timer queue behind them.
//
// co_await Delay(seconds, token) suspends for `seconds` of real (unscaled) time. It throws
// OperationCanceled when the token is cancelled before it is due, and at once when the token
// is already cancelled. A delay of 0 or less on a live token completes at once.
// Pending waits sit in a timer queue ordered by due time, so they cost nothing per frame until
// they are due; due waits and cancelled waits resume in the engine's real-time phase.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "platform/cancellation.h"

namespace platform {

class RealtimeScheduler {
 public:
  struct Wait {
    std::coroutine_handle<> continuation;
    bool cancelled = false;
    bool finished = false;
  };

  RealtimeScheduler() = default;
  ~RealtimeScheduler() { Shutdown(); }
  RealtimeScheduler(const RealtimeScheduler&) = delete;
  RealtimeScheduler& operator=(const RealtimeScheduler&) = delete;

  // Resumes `continuation` in the first real-time phase at or after `dueNanos`.
  std::shared_ptr<Wait> Schedule(int64_t dueNanos, std::coroutine_handle<> continuation);
  // Makes a pending wait fail: it resumes (and throws) in the next real-time phase.
  void Cancel(const std::shared_ptr<Wait>& wait);
  // Runs `action` in the next real-time phase.
  void Post(std::function<void()> action);

  // The real-time phase. Only waits and actions that existed when it began run in it.
  // Returns how many continuations and actions ran.
  size_t RunDue(int64_t nowNanos);

  // Fails every pending wait and runs the resulting continuations until nothing is left, so
  // every coroutine chain unwinds and frees itself.
  void Shutdown();

  size_t PendingCount() const { return pendingCount_; }
  // When the next real-time phase has something to run: the earliest due wait, or 0 when an
  // action is posted; nothing when nothing is pending. (Cancelled waits are due at once too.)
  std::optional<int64_t> NextDue() const {
    if (!posted_.empty()) return 0;
    if (timers_.empty()) return std::nullopt;
    return timers_.top().due;
  }

 private:
  struct Entry {
    int64_t due;
    uint64_t order;
    std::shared_ptr<Wait> wait;
    bool operator>(const Entry& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };
  void Finish(Wait& wait);

  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> timers_;
  std::vector<std::function<void()>> posted_;
  uint64_t nextOrder_ = 0;
  size_t pendingCount_ = 0;
  bool shuttingDown_ = false;
};

class DelayAwaiter {
 public:
  DelayAwaiter(RealtimeScheduler& scheduler, int64_t dueNanos, int64_t durationNanos,
               CancellationToken token)
      : scheduler_(&scheduler),
        due_(dueNanos),
        duration_(durationNanos),
        token_(std::move(token)) {}

  bool await_ready() {
    if (token_.IsCancellationRequested()) {
      cancelledAtStart_ = true;
      return true;
    }
    return duration_ <= 0;
  }
  void await_suspend(std::coroutine_handle<> continuation);
  void await_resume();

 private:
  RealtimeScheduler* scheduler_;
  int64_t due_;
  int64_t duration_;
  CancellationToken token_;
  bool cancelledAtStart_ = false;
  std::shared_ptr<RealtimeScheduler::Wait> wait_;
  CancellationRegistration registration_;
};

// Waits `seconds` of real time on the running engine's timer queue.
DelayAwaiter Delay(double seconds, CancellationToken token = {});

}  // namespace platform
