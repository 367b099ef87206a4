#pragma once
// Work that a start does on a thread of its own while it waits for something else (the window
// opening): the preferences store, the first scene, pictures read back. The thread is the
// work's alone and ends with it; what SDL kept for it (its error text) goes with it.

#include <future>
#include <system_error>
#include <utility>

namespace platform {

// Lets go of what SDL keeps for the calling thread; for threads SDL did not start.
void ForgetSdlThreadState();

// Runs `work` on a new thread; an invalid future when no thread is to be had, so that the
// caller does the work itself when it needs it.
template <typename Work>
auto RunAhead(Work work) -> std::future<decltype(work())> {
  try {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
      struct Forget {
        ~Forget() { ForgetSdlThreadState(); }
      } forget;
      return work();
    });
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace platform
