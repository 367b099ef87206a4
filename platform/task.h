#pragma once
// An asynchronous operation as a C++20 coroutine. A Task starts running when it is called and
// runs until its first wait; its caller may co_await it (getting its result or its exception)
// or drop it, in which case the coroutine finishes on its own and frees itself.
//
// Every continuation runs on the frame thread, inside the frame loop: waits resume from the
// engine's real-time phase, never from another thread.

#include <coroutine>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

// Logs one line naming `what` and the failure, unless the failure is a cancellation (the
// normal end of a cancelled wait). Carries no behaviour: callers go on as before.
void LogFailureUnlessCancelled(std::exception_ptr failure, std::string_view what);

template <typename T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
  bool detached = false;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      auto& promise = self.promise();
      if (promise.continuation) return promise.continuation;
      // Nobody holds the task any more: a dropped task frees itself when it ends, and a
      // failure nobody can read any more is at least seen in the log.
      if (promise.detached) {
        if (promise.exception) LogFailureUnlessCancelled(promise.exception, "A detached task");
        self.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <typename U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T TakeResult() {
    if (exception) std::rethrow_exception(exception);
    return std::move(*value);
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() const noexcept {}
  void TakeResult() const {
    if (exception) std::rethrow_exception(exception);
  }
};

}  // namespace detail

template <typename T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  Task() = default;
  Task(Task&& other) noexcept
      : handle_(std::exchange(other.handle_, {})), awaited_(std::exchange(other.awaited_, false)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
      awaited_ = std::exchange(other.awaited_, false);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool IsDone() const { return !handle_ || handle_.done(); }

  // Awaiting takes the task over: the awaiting coroutine owns it until it has the result, so
  // the task's frame is freed even when whoever held the task lets go of it meanwhile.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Task task;
      bool await_ready() const noexcept { return task.IsDone(); }
      void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        task.handle_.promise().continuation = awaiting;
      }
      T await_resume() {
        task.awaited_ = true;
        return task.handle_.promise().TakeResult();
      }
    };
    return Awaiter{std::move(*this)};
  }

 private:
  friend promise_type;
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  void Release() {
    if (!handle_) return;
    if (handle_.done()) {
      // Finished before anyone awaited it: its failure would go unread.
      if (handle_.promise().exception && !awaited_)
        LogFailureUnlessCancelled(handle_.promise().exception, "A dropped task");
      handle_.destroy();
    } else {
      // Nobody waits for it any more; it ends on its own and frees itself.
      handle_.promise().continuation = {};
      handle_.promise().detached = true;
    }
    handle_ = {};
  }

  std::coroutine_handle<promise_type> handle_;
  bool awaited_ = false;  // its result (or failure) was handed to an awaiting coroutine
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace platform
