#pragma once
// A phone's on-screen keyboard for headless runs: while text entry is on, a keyboard-like panel
// of screen::OnScreenKeyboardHeight() pixels covers the bottom of the screen and takes the
// touches there, as the real one does, so that screenshots show what a player would see.

#include "platform/engine.h"

namespace Fenzo {

// Adds the panel (kept across scene loads); nothing when the simulated height is 0.
void AddSimulatedKeyboard(platform::Engine& engine);

}  // namespace Fenzo
