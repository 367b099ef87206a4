/*
 * Owns the running coroutines and resumes them when their waits end. Start moves a coroutine into
 * an entry and runs it at once; each time it suspends, Resume either destroys it or has Arm copy
 * its next wait from the promise into the entry. StepFrame and StepEndOfFrame then look only at
 * entries, each call taking a new phase number. Stopped entries stay in the list until Compact
 * runs at the end of a step, so that indexes hold while sequences run.
 */
#include "platform/sequence.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "platform/clock.h"
#include "platform/log.h"

namespace platform {

void Sequence::promise_type::unhandled_exception() const noexcept {
  // A failing sequence ends there, like any other; the log says why.
  try {
    // Rethrows the exception in flight to learn its type. Since nothing leaves this function, the
    // coroutine goes on to its final suspend, where Resume sees done() and frees it.
    throw;
  } catch (const std::exception& e) {
    log::Write(std::string("Sequence ended by an error: ") + e.what());
  } catch (...) {
    log::Write("Sequence ended by an unknown error");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Exactly one Sequence may hold the coroutine, or it would be destroyed twice.
    other.handle_ = {};
  }
  return *this;
}

SequenceRunner::~SequenceRunner() {
  for (auto& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

SequenceHandle SequenceRunner::Start(const Component* owner, Sequence sequence, int64_t gameNanos,
                                     int64_t frame) {
  auto handle = sequence.Release();
  // An empty Sequence gives the handle with id 0, which tests false. One that finishes in its
  // first run still gets a nonzero id, though IsRunning is already false for it.
  if (!handle) return {};
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, handle, Sequence::WaitKind::None, 0, frame, 0, false});
  Resume(entries_.size() - 1, gameNanos, frame);
  return SequenceHandle{id};
}

void SequenceRunner::Arm(Entry& entry, int64_t gameNanos, int64_t frame) {
  auto& promise = entry.handle.promise();
  entry.wait = promise.wait;
  entry.scheduledFrame = frame;
  entry.armedPhase = phase_;
  if (entry.wait == Sequence::WaitKind::Seconds) {
    entry.dueNanos = gameNanos + SecondsToNanos(promise.seconds);
  }
  promise.wait = Sequence::WaitKind::None;
}

void SequenceRunner::Resume(size_t index, int64_t gameNanos, int64_t frame) {
  auto handle = entries_[index].handle;
  uint64_t id = entries_[index].id;
  executing_.push_back(id);
  ++runs_;
  handle.resume();
  executing_.pop_back();
  // The vector may have grown while the sequence ran; find the entry again by position.
  Entry& entry = entries_[index];
  // A sequence stopped during its own run, by itself or by one it started, was left intact by Stop
  // and is freed here.
  if (entry.stopped || handle.done()) {
    handle.destroy();
    entry.handle = {};
    entry.stopped = true;
    needsCompaction_ = true;
    return;
  }
  Arm(entry, gameNanos, frame);
}

void SequenceRunner::Stop(SequenceHandle handle) {
  for (auto& entry : entries_) {
    if (entry.id != handle.id || entry.stopped) continue;
    entry.stopped = true;
    needsCompaction_ = true;
    // A sequence that stops itself is freed once it suspends, not while it runs.
    if (std::find(executing_.begin(), executing_.end(), entry.id) == executing_.end()) {
      entry.handle.destroy();
      entry.handle = {};
    }
    return;
  }
}

void SequenceRunner::StopAllOwnedBy(const Component* owner) {
  for (auto& entry : entries_) {
    if (entry.owner == owner && !entry.stopped) Stop(SequenceHandle{entry.id});
  }
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

void SequenceRunner::StepFrame(int64_t gameNanos, int64_t frame) {
  const uint64_t phase = ++phase_;
  const size_t count = entries_.size();
  // Sequences started during this pass land beyond count and are not visited. The entry is looked
  // up anew each turn, as Resume may reallocate the vector.
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    // Frame waits never end in the frame that armed them.
    if (entry.stopped || entry.armedPhase >= phase || entry.scheduledFrame >= frame) continue;
    bool due = entry.wait == Sequence::WaitKind::NextFrame ||
               (entry.wait == Sequence::WaitKind::Seconds && gameNanos >= entry.dueNanos);
    if (due) Resume(i, gameNanos, frame);
  }
  Compact();
}

void SequenceRunner::StepEndOfFrame(int64_t gameNanos, int64_t frame) {
  const uint64_t phase = ++phase_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    // A wait armed during this phase belongs to the next frame's end.
    if (entry.stopped || entry.armedPhase >= phase) continue;
    // A wait armed in StepFrame at phase 7 is resumed here at phase 8, within the same frame.
    if (entry.wait == Sequence::WaitKind::EndOfFrame) Resume(i, gameNanos, frame);
  }
  Compact();
}

void SequenceRunner::Compact() {
  // While a sequence runs, an enclosing Resume still relies on its index, so nothing may be
  // erased.
  if (!needsCompaction_ || !executing_.empty()) return;
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
  needsCompaction_ = false;
}

bool SequenceRunner::WaitsForAFrame() const {
  // None counts as well: an entry has it during its first run, before Arm.
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.stopped &&
           (e.wait == Sequence::WaitKind::EndOfFrame || e.wait == Sequence::WaitKind::NextFrame ||
            e.wait == Sequence::WaitKind::None);
  });
}

int64_t SequenceRunner::NextSecondsDue() const {
  int64_t due = INT64_MAX;
  for (const Entry& e : entries_) {
    if (!e.stopped && e.wait == Sequence::WaitKind::Seconds) due = std::min(due, e.dueNanos);
  }
  return due;
}

size_t SequenceRunner::Count() const {
  // Leaves out stopped entries that Compact has not erased yet.
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace platform
