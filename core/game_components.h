#pragma once
// Registers every component type that the game's scenes may name.

#include "platform/component_registry.h"

namespace Fenzo {

void RegisterGameComponents(platform::ComponentRegistry& registry);

}  // namespace Fenzo
