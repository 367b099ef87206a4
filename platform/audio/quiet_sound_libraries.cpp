#include "platform/audio/quiet_sound_libraries.h"

#ifdef FENZO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform::audio {

#ifdef FENZO_HAVE_ALSA
namespace {

// ALSA's default handler prints "ALSA lib file:line:(function) message" to stderr; some
// fifty such lines come from probing on a machine without a sound card, none of use.
void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

}  // namespace
#endif

void QuietSoundLibraries() {
#ifdef FENZO_HAVE_ALSA
  snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
}

}  // namespace platform::audio
