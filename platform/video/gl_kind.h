#pragma once
// Whether a renderer draws through an OpenGL that itself runs in software (a machine without a
// graphics device): such a renderer is no hardware renderer. Shared by the display and the
// small program that asks the question in a process of its own (gl_probe_main.cpp).

#include <SDL.h>

namespace platform::video {

bool IsSoftwareOpenGl(SDL_Renderer* renderer);

}  // namespace platform::video
