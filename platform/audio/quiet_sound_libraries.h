#pragma once
// The sound libraries under SDL write their own complaints straight to stderr while a device is
// looked for: on a Linux machine without sound, ALSA prints eight lines for each device it
// tries. SDL's own error, which the log keeps, already says what went wrong.

namespace platform::audio {

// Silences them. Idempotent; call before the audio subsystem starts.
void QuietSoundLibraries();

}  // namespace platform::audio
