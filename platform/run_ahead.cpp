/*
 * Frees the calling thread's SDL storage through SDL's own thread cleanup.
 */
#include "platform/run_ahead.h"

#include <SDL.h>

namespace platform {

void ForgetSdlThreadState() {
  SDL_TLSCleanup();
}

}  // namespace platform
