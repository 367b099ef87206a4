#pragma once
// Clips everything under its object to the object's rectangle: what lies outside is neither
// drawn nor hit. Masks nest (the clip is what all of them leave). The clip is the rectangle's
// upright bounds on screen, which is exact for the upright panels it serves (scrolled lists,
// text fields).

#include "platform/component.h"

namespace platform::ui {

class RectMask : public Component {};

}  // namespace platform::ui
