#include "platform/realtime.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

std::shared_ptr<RealtimeScheduler::Wait> RealtimeScheduler::Schedule(
    int64_t dueNanos, std::coroutine_handle<> continuation) {
  auto wait = std::make_shared<Wait>();
  wait->continuation = continuation;
  timers_.push(Entry{dueNanos, nextOrder_++, wait});
  ++pendingCount_;
  // While shutting down, a wait started by an unwinding chain fails at once, so the
  // shutdown cannot be kept alive by code that retries.
  if (shuttingDown_) Cancel(wait);
  return wait;
}

void RealtimeScheduler::Finish(Wait& wait) {
  wait.finished = true;
  --pendingCount_;
}

void RealtimeScheduler::Cancel(const std::shared_ptr<Wait>& wait) {
  if (wait->finished || wait->cancelled) return;
  wait->cancelled = true;
  // The heap entry stays and is skipped when it comes up; the continuation resumes soon.
  Post([this, wait] {
    Finish(*wait);
    wait->continuation.resume();
  });
}

void RealtimeScheduler::Post(std::function<void()> action) {
  posted_.push_back(std::move(action));
}

size_t RealtimeScheduler::RunDue(int64_t nowNanos) {
  const uint64_t orderLimit = nextOrder_;
  auto posted = std::move(posted_);
  posted_.clear();
  size_t ran = posted.size();
  while (!timers_.empty() && timers_.top().due <= nowNanos && timers_.top().order < orderLimit) {
    auto wait = timers_.top().wait;
    timers_.pop();
    if (wait->cancelled || wait->finished) continue;
    Finish(*wait);
    ++ran;
    wait->continuation.resume();
  }
  for (auto& action : posted) action();
  return ran;
}

void RealtimeScheduler::Shutdown() {
  shuttingDown_ = true;
  // A chain that swallows its cancellation and waits again would keep this going for ever;
  // after this many rounds the rest is dropped (its frames leak rather than run on).
  constexpr int kMaxRounds = 1000;
  for (int round = 0; round < kMaxRounds && (!timers_.empty() || !posted_.empty()); ++round) {
    while (!timers_.empty()) {
      auto wait = timers_.top().wait;
      timers_.pop();
      Cancel(wait);
    }
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& action : posted) action();
  }
  if (!timers_.empty() || !posted_.empty()) {
    log::Write("Shutdown: some waits kept waiting after their cancellation and were dropped");
    timers_ = {};
    posted_.clear();
    pendingCount_ = 0;
  }
  shuttingDown_ = false;
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> continuation) {
  wait_ = scheduler_->Schedule(due_, continuation);
  std::weak_ptr<RealtimeScheduler::Wait> weak = wait_;
  RealtimeScheduler* scheduler = scheduler_;
  registration_ = CancellationRegistration(token_, [weak, scheduler] {
    if (auto wait = weak.lock()) scheduler->Cancel(wait);
  });
}

void DelayAwaiter::await_resume() {
  registration_.Reset();
  if (cancelledAtStart_ || (wait_ && wait_->cancelled)) throw OperationCanceled{};
}

DelayAwaiter Delay(double seconds, CancellationToken token) {
  Engine& engine = Engine::Current();
  int64_t duration = SecondsToNanos(seconds);
  return DelayAwaiter(engine.Realtime(), engine.Time().realNanos + duration, duration,
                      std::move(token));
}

}  // namespace platform
