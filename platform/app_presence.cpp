/*
 * Collects away and back notes until BeginFrame turns them into flags that hold for one frame,
 * while the out-of-sight state and the audio silence change at once.
 */
#include "platform/app_presence.h"

#include "platform/audio/audio.h"

namespace platform::presence {
namespace {
bool gAwayNoted = false;
bool gBackNoted = false;
bool gWentAway = false;
bool gCameBack = false;
bool gOutOfSight = false;
}  // namespace

bool WentAwayThisFrame() {
  return gWentAway;
}
bool CameBackThisFrame() {
  return gCameBack;
}
bool OutOfSight() {
  return gOutOfSight;
}

void NoteAway(bool outOfSight) {
  gAwayNoted = true;
  // A mere loss of focus is noted but leaves the sound on.
  if (outOfSight && !gOutOfSight) {
    gOutOfSight = true;
    // Nothing is heard from a game nobody sees.
    audio::SetSilenced(true);
  }
}

void NoteBack() {
  gBackNoted = true;
  if (gOutOfSight) {
    gOutOfSight = false;
    audio::SetSilenced(false);
  }
}

void BeginFrame() {
  // Run this once per frame: a second call would copy the cleared notes and wipe the current
  // frame's flags.
  gWentAway = gAwayNoted;
  gCameBack = gBackNoted;
  gAwayNoted = gBackNoted = false;
}

bool NotedForNextFrame() {
  return gAwayNoted || gBackNoted;
}

void Reset() {
  gAwayNoted = gBackNoted = gWentAway = gCameBack = gOutOfSight = false;
}

}  // namespace platform::presence
