#include "platform/video/sdl_input.h"

namespace platform::video {

std::optional<input::Event> TranslateInput(const SDL_Event& event, glm::ivec2 pixels,
                                           glm::vec2 pointsToPixels) {
  auto fromWindow = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * pointsToPixels.x,
                     static_cast<float>(pixels.y) - static_cast<float>(y) * pointsToPixels.y);
  };
  auto fromTouch = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y));
  };
  using input::EventKind;
  using input::PointerSource;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      return input::Event{
          event.type == SDL_MOUSEBUTTONDOWN ? EventKind::PointerDown : EventKind::PointerUp,
          PointerSource::Mouse, 0, fromWindow(event.button.x, event.button.y)};
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return input::Event{EventKind::PointerMove, PointerSource::Mouse, 0,
                          fromWindow(event.motion.x, event.motion.y)};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      EventKind kind = event.type == SDL_FINGERDOWN ? EventKind::PointerDown
                       : event.type == SDL_FINGERUP ? EventKind::PointerUp
                                                    : EventKind::PointerMove;
      return input::Event{kind, PointerSource::Touch, static_cast<int64_t>(event.tfinger.fingerId),
                          fromTouch(event.tfinger.x, event.tfinger.y)};
    }
    case SDL_KEYDOWN:
      if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                    event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
        return input::Event{EventKind::BackKey, PointerSource::Mouse, 0, {}};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace platform::video
