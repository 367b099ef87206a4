#pragma once
// SDL turns SIGINT and SIGTERM into a quit event, but only the next time it looks at its
// events, and a window waiting for input sleeps through a signal: SDL's wait starts over when
// a signal interrupts it. A still screen may wait many seconds, so Ctrl+C or a session's
// SIGTERM would go unheard that long. This chains SDL's handler with one that wakes the wait,
// through a pipe read by a small thread (a handler may do little more than write a byte).
// Desktop only; inside the display only.

#include <functional>

namespace platform::video {

// Installs the wake; call it once SDL has installed its own handlers (after SDL's video has
// started), which it chains. `wake` is called on the wake's thread for each signal and must be
// safe from any thread; it replaces the wake of an earlier owner.
void WakeOnQuitSignals(const void* owner, std::function<void()> wake);
// Stops calling the wake `owner` installed, if it is still the one called.
void StopWakingOnQuitSignals(const void* owner);

}  // namespace platform::video
