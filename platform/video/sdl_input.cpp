/*
 * Translates one SDL event at a time into at most one input event and keeps no state between
 * calls. Pointer positions come out in pixels with y growing upwards from the bottom edge, whether
 * they start as window points (mouse, wheel) or as fractions of the window (touch). Events with no
 * counterpart, key releases among them, give nothing.
 */
#include "platform/video/sdl_input.h"

namespace platform::video {
namespace {

std::optional<input::EditKey> EditKeyOf(const SDL_Keysym& key) {
  using input::EditKey;
  // Ctrl on Linux and Android keyboards, the command key on a Mac's.
  bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  // Keys with a fixed place are matched by scancode, the shortcut letters further down by keysym,
  // so that Ctrl+A follows the letter on the user's layout and not its position.
  switch (key.scancode) {
    case SDL_SCANCODE_LEFT:
      return EditKey::Left;
    case SDL_SCANCODE_RIGHT:
      return EditKey::Right;
    case SDL_SCANCODE_HOME:
      return EditKey::Home;
    case SDL_SCANCODE_END:
      return EditKey::End;
    case SDL_SCANCODE_BACKSPACE:
      return EditKey::Backspace;
    case SDL_SCANCODE_DELETE:
      return EditKey::Delete;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return EditKey::Enter;
    default:
      break;
  }
  // A letter without the modifier is ordinary typing and arrives separately as SDL_TEXTINPUT.
  if (!command) return std::nullopt;
  switch (key.sym) {
    case SDLK_a:
      return EditKey::SelectAll;
    case SDLK_c:
      return EditKey::Copy;
    case SDLK_x:
      return EditKey::Cut;
    case SDLK_v:
      return EditKey::Paste;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<input::Event> TranslateInput(const SDL_Event& event, glm::ivec2 pixels,
                                           glm::vec2 pointsToPixels) {
  // With 1920 pixels of height and 2 pixels to a point, a click at y = 100 lands at 1920 - 200 =
  // 1720.
  auto fromWindow = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * pointsToPixels.x,
                     static_cast<float>(pixels.y) - static_cast<float>(y) * pointsToPixels.y);
  };
  // Touches arrive as fractions from 0 to 1, so the point scale plays no part: y = 0.25 of 1920
  // pixels becomes 1440.
  auto fromTouch = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y));
  };
  using input::EventKind;
  using input::PointerSource;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report a touch as a mouse event under this id. The finger events already
      // cover it, and letting both through would press twice.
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
      // The finger's id keeps simultaneous touches apart; mouse events carry 0 there.
      return input::Event{kind, PointerSource::Touch, static_cast<int64_t>(event.tfinger.fingerId),
                          fromTouch(event.tfinger.x, event.tfinger.y)};
    }
    case SDL_KEYDOWN: {
      SDL_Scancode code = event.key.keysym.scancode;
      if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        // Holding the key counts as one press, unlike the editing keys below.
        if (event.key.repeat != 0) return std::nullopt;
        return input::Event{EventKind::BackKey, PointerSource::Mouse, 0, {}};
      }
      // Editing keys repeat while held, as they do in every text field.
      if (auto key = EditKeyOf(event.key.keysym)) {
        input::Event e{EventKind::EditKey, PointerSource::Mouse};
        e.key = *key;
        e.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        return e;
      }
      return std::nullopt;
    }
    case SDL_TEXTINPUT: {
      input::Event e{EventKind::Text, PointerSource::Mouse};
      e.text = event.text.text;
      return e;
    }
    case SDL_TEXTEDITING: {
      input::Event e{EventKind::Composition, PointerSource::Mouse};
      e.text = event.edit.text;
      e.cursor = event.edit.start;
      return e;
    }
    case SDL_TEXTEDITING_EXT: {
      // A composition longer than the plain event holds; its text is freed by the caller.
      input::Event e{EventKind::Composition, PointerSource::Mouse};
      // A null text counts as an empty composition.
      e.text = event.editExt.text ? event.editExt.text : "";
      e.cursor = event.editExt.start;
      return e;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 turns -1.5
      // back into 1.5, so scrolling has one direction whatever the system setting.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input::Event e{EventKind::Wheel, PointerSource::Mouse, 0,
                     fromWindow(event.wheel.mouseX, event.wheel.mouseY)};
      e.scroll = glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip;
      return e;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace platform::video
