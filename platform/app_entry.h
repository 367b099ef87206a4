#pragma once
// Included by the file that defines main(): on Android the host's Java side calls the game
// through SDL's renamed entry point; on the desktop this changes nothing.

#include <SDL_main.h>
