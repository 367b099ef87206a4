// SDL's keyboard, text and wheel events as the interface's input events: what a text field
// needs arrives, and what it must not get (the back key as an edit, repeats of the back key)
// does not.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/video/sdl_input.h"

namespace {

using platform::input::EditKey;
using platform::input::EventKind;

// Zero-initialised, so every field not set here reads as 0. A nonzero repeat marks the event as
// auto-repeat from a held key.
SDL_Event KeyDown(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Shared by both tests: a screen 1920 pixels high and two pixels per window point. The wheel
// position expected below follows from these numbers. An empty result means the event gives the
// interface nothing.
std::optional<platform::input::Event> Translate(const SDL_Event& e) {
  return platform::video::TranslateInput(e, {1080, 1920}, {2.0f, 2.0f});
}

TEST(SdlInput, EditingKeysAreTranslatedAndRepeatWhileHeld) {
  struct Case {
    const char* what;
    SDL_Event event;
    EditKey key;
    bool shift;
  } cases[] = {
      {"left", KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT), EditKey::Left, false},
      {"shift right", KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT), EditKey::Right, true},
      {"held backspace", KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 1), EditKey::Backspace,
       false},
      {"delete", KeyDown(SDL_SCANCODE_DELETE, SDLK_DELETE), EditKey::Delete, false},
      {"home", KeyDown(SDL_SCANCODE_HOME, SDLK_HOME), EditKey::Home, false},
      {"keypad enter", KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), EditKey::Enter, false},
      {"ctrl+a", KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), EditKey::SelectAll, false},
      {"ctrl+v", KeyDown(SDL_SCANCODE_V, SDLK_v, KMOD_RCTRL), EditKey::Paste, false},
      {"command+c", KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LGUI), EditKey::Copy, false},
      {"ctrl+x", KeyDown(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL), EditKey::Cut, false},
  };
  for (const Case& c : cases) {
    auto e = Translate(c.event);
    // Fatal, because the lines below dereference the optional; the row's name tells which key
    // failed.
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->kind, EventKind::EditKey) << c.what;
    EXPECT_EQ(e->key, c.key) << c.what;
    // Only Shift may set this flag, so the Ctrl and Command rows expect false.
    EXPECT_EQ(e->shift, c.shift) << c.what;
  }
  // The same key gave Paste with Ctrl held, so the modifier alone decides. Reporting the plain key
  // as well would deliver the letter twice.
  EXPECT_FALSE(Translate(KeyDown(SDL_SCANCODE_V, SDLK_v))) << "a plain v comes as text";
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE))->kind, EventKind::BackKey);
  // Unlike the held backspace above, whose repeat must still arrive as an edit.
  EXPECT_FALSE(Translate(KeyDown(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, 0, 1)))
      << "a held back key is one press";
}

TEST(SdlInput, TextCompositionAndTheWheelCarryTheirData) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // One accented letter in two UTF-8 bytes, which must come through unchanged.
  std::strcpy(text.text.text, "\xC3\xA9");
  auto typed = Translate(text);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->kind, EventKind::Text);
  EXPECT_EQ(typed->text, "\xC3\xA9");

  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "ni");
  // The cursor stands after both letters of the unfinished text.
  edit.edit.start = 2;
  auto composing = Translate(edit);
  ASSERT_TRUE(composing);
  EXPECT_EQ(composing->kind, EventKind::Composition);
  EXPECT_EQ(composing->text, "ni");
  EXPECT_EQ(composing->cursor, 2);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The integer y stays 0, so only code that reads the precise field can report 1.5.
  wheel.wheel.preciseY = -1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 100;
  wheel.wheel.mouseY = 10;
  auto scrolled = Translate(wheel);
  ASSERT_TRUE(scrolled);
  EXPECT_EQ(scrolled->kind, EventKind::Wheel);
  EXPECT_EQ(scrolled->scroll, glm::vec2(0.0f, 1.5f)) << "a flipped wheel turned back";
  // x is 100 * 2 = 200. y is counted from the bottom edge: 1920 - 10 * 2 = 1900.
  EXPECT_EQ(scrolled->position, glm::vec2(200.0f, 1900.0f)) << "window points to screen pixels";
}

}  // namespace
