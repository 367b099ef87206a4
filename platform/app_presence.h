#pragma once
// Whether the player is looking at the game: the window lost its focus or was minimised, or
// (on Android) the app went to the background, and when it came back. The host notes what the
// platform says; game code asks about the current frame.

namespace platform::presence {

// The app went out of the player's attention in this frame / came back in this frame.
bool WentAwayThisFrame();
bool CameBackThisFrame();
// Out of sight now: minimised or in the background (a window merely without focus is not).
bool OutOfSight();

// For the host and for tests: what the platform said; it counts from the next frame on.
void NoteAway(bool outOfSight);
void NoteBack();
// For the host's input phase: the notes taken since the last frame become this frame's.
void BeginFrame();
// Whether notes wait for the next frame.
bool NotedForNextFrame();
// Forgets everything (tests).
void Reset();

}  // namespace platform::presence
