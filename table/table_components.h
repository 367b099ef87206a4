#pragma once
// Registers the component types of the match table: card views, seat views, drop targets,
// screen fitting, invisible touch areas and swipe detection.

#include "platform/component_registry.h"

namespace Fenzo {

void RegisterTableComponents(platform::ComponentRegistry& registry);

}  // namespace Fenzo
