#include "platform/video/quit_signal_wake.h"

#include <mutex>
#include <system_error>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>
#endif

namespace platform::video {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

int gPipe[2] = {-1, -1};
struct sigaction gChained[kCount];

std::mutex gChainMutex;
std::mutex gWakeMutex;
const void* gOwner = nullptr;
std::function<void()> gWake;

int IndexOf(int signal) {
  for (int i = 0; i < kCount; ++i) {
    if (kSignals[i] == signal) return i;
  }
  return -1;
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
  const int saved = errno;
  const int i = IndexOf(signal);
  if (i >= 0) {
    const struct sigaction& chained = gChained[i];
    if (chained.sa_flags & SA_SIGINFO) {
      chained.sa_sigaction(signal, info, context);
    } else if (chained.sa_handler != SIG_DFL && chained.sa_handler != SIG_IGN) {
      chained.sa_handler(signal);
    }
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

bool IsOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnQuitSignal;
}

// Puts ours in front of whatever handles the signal now, when that is a handler of SDL's: the
// default action ends the program anyway, and an ignored signal stays ignored. SDL's handler
// puts itself back each time it runs, so this is done again after every signal.
void ChainHandlers() {
  std::lock_guard lock(gChainMutex);
  for (int i = 0; i < kCount; ++i) {
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || IsOurs(current)) continue;
    const bool aHandler = (current.sa_flags & SA_SIGINFO) ||
                          (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
    if (!aHandler) continue;
    gChained[i] = current;
    struct sigaction ours {};
    ours.sa_sigaction = OnQuitSignal;
    ours.sa_mask = current.sa_mask;
    // Interrupted reads and writes elsewhere carry on, as they did under SDL's handler.
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(kSignals[i], &ours, nullptr);
  }
}

void WakeEachTime() {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(gPipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    ChainHandlers();
    std::lock_guard lock(gWakeMutex);
    if (gWake) gWake();
  }
}

}  // namespace

void WakeOnQuitSignals(const void* owner, std::function<void()> wake) {
  {
    std::lock_guard lock(gWakeMutex);
    gOwner = owner;
    gWake = std::move(wake);
  }
  static const bool started = [] {
    if (::pipe2(gPipe, O_CLOEXEC) != 0) return false;
    // A handler must never block: with the pipe full, one byte waiting is wake enough.
    ::fcntl(gPipe[1], F_SETFL, ::fcntl(gPipe[1], F_GETFL) | O_NONBLOCK);
    try {
      std::thread(WakeEachTime).detach();
    } catch (const std::system_error&) {
      return false;  // without the thread a signal is heard when the wait ends, as before
    }
    return true;
  }();
  if (started) ChainHandlers();
}

void StopWakingOnQuitSignals(const void* owner) {
  std::lock_guard lock(gWakeMutex);
  if (gOwner != owner) return;
  gOwner = nullptr;
  gWake = nullptr;
}

#else

void WakeOnQuitSignals(const void*, std::function<void()>) {}
void StopWakingOnQuitSignals(const void*) {}

#endif

}  // namespace platform::video
