#pragma once
// Frame-stepped sequences: coroutines stepped by the frame loop that wait until the end of the
// frame, until the next frame, or for seconds of scaled game time (standing still while the
// time scale is 0). A sequence is started on a component, runs at once up to its first wait,
// and is stopped by its handle, by stopping all of its owner's sequences, or when the owner is
// hidden or destroyed. A stopped sequence is never resumed again.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

struct WaitForEndOfFrame {};
struct WaitForNextFrame {};
struct WaitForSeconds {
  double seconds;
};

class Sequence {
 public:
  enum class WaitKind { None, EndOfFrame, NextFrame, Seconds };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;

    Sequence get_return_object() noexcept {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;

    std::suspend_always await_transform(WaitForEndOfFrame) noexcept {
      wait = WaitKind::EndOfFrame;
      return {};
    }
    std::suspend_always await_transform(WaitForNextFrame) noexcept {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(WaitForSeconds w) noexcept {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Runs the sequence at once up to its first wait; `owner` only identifies it for stopping.
  SequenceHandle Start(const Component* owner, Sequence sequence, int64_t gameNanos, int64_t frame);
  void Stop(SequenceHandle handle);
  void StopAllOwnedBy(const Component* owner);
  bool IsRunning(SequenceHandle handle) const;

  // The sequence phase: resumes next-frame waits and due waits for seconds.
  void StepFrame(int64_t gameNanos, int64_t frame);
  // The end-of-frame phase, after drawing.
  void StepEndOfFrame(int64_t gameNanos, int64_t frame);

  size_t Count() const;

  // For skipping idle frames. Every time a sequence ran (started or resumed), since the start.
  uint64_t RunsSoFar() const { return runs_; }
  // Whether a sequence waits for the end of a frame or for the next frame.
  bool WaitsForAFrame() const;
  // The earliest game time at which a wait for seconds is due; INT64_MAX when none waits.
  int64_t NextSecondsDue() const;

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    std::coroutine_handle<Sequence::promise_type> handle;
    Sequence::WaitKind wait;
    int64_t dueNanos;
    int64_t scheduledFrame;
    uint64_t armedPhase;
    bool stopped;
  };
  // Resumes entry `index`; afterwards the entry is re-armed, or removed when it finished.
  void Resume(size_t index, int64_t gameNanos, int64_t frame);
  void Arm(Entry& entry, int64_t gameNanos, int64_t frame);
  void Compact();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t phase_ = 0;
  std::vector<uint64_t> executing_;  // sequences running now, innermost last
  bool needsCompaction_ = false;
  uint64_t runs_ = 0;
};

}  // namespace platform
