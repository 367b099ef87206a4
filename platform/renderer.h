#pragma once
// What draws a scene object; the game only switches it on and off.

#include "platform/component.h"

namespace platform {

class Renderer : public Component {};

}  // namespace platform
