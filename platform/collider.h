#pragma once
// A collision shape of a scene object; the game only switches it on and off.

#include "platform/component.h"

namespace platform {

class Collider : public Component {};

}  // namespace platform
