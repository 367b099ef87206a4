#pragma once
// SDL's input events as the interface's input events, in screen pixels with the origin at the
// bottom left. Touch-generated mouse events are dropped: fingers arrive as touches.

#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

#include "platform/ui/input.h"

namespace platform::video {

// `pixels` is the drawable size, `pointsToPixels` the ratio of drawable to window size. The
// text of an SDL_TEXTEDITING_EXT event is copied, not freed: that is the caller's.
std::optional<input::Event> TranslateInput(const SDL_Event& event, glm::ivec2 pixels,
                                           glm::vec2 pointsToPixels);

}  // namespace platform::video
