#pragma once
// Cooperative cancellation: a source that can cancel, a token that can only observe it, and a
// registration that ties a callback to a token for the registration's own lifetime.
//
// Contract (single thread, the frame thread):
// - Cancel() runs every registered callback once, in registration order, before it returns.
// - A callback registered on an already cancelled token runs at once, inside the constructor.
// - Once a registration is destroyed (or Reset), its callback never runs.
// - A default-constructed token can never be cancelled.

#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace detail {
struct CancellationState {
  bool cancelled = false;
  struct Slot {
    std::function<void()> callback;
    bool live = true;
  };
  std::vector<std::shared_ptr<Slot>> slots;
};
}  // namespace detail

class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCancelled() const { return state_ != nullptr; }

 private:
  friend class CancellationSource;
  friend class CancellationRegistration;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->cancelled; }
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(const CancellationToken& token, std::function<void()> callback);
  ~CancellationRegistration() { Reset(); }

  CancellationRegistration(CancellationRegistration&& other) noexcept
      : slot_(std::move(other.slot_)) {}
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
      Reset();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;

  void Reset();

 private:
  std::shared_ptr<detail::CancellationState::Slot> slot_;
};

// Thrown by a wait whose token was cancelled.
struct OperationCanceled : std::exception {
  const char* what() const noexcept override { return "operation canceled"; }
};

}  // namespace platform
