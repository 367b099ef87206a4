#pragma once
// Pointer and key input: what game code may ask about the current frame, the multi-touch
// switch, and the injection of input by tests and the headless autoplay bot.
//
// Input arrives as events (from the window, or injected) and is handled in the input phase of
// the next frame, in arrival order: the queries below then describe that frame, and the pointer
// events of the interface (pointer_events.h) are delivered.
//
// Screen points are pixels with the origin at the bottom left and y up.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform::input {

// Text and editing keys go to the focused text field (EventSystem::selected()).
enum class EventKind {
  PointerDown,
  PointerMove,
  PointerUp,
  BackKey,
  Text,         // committed text, typed or from an input method: `text`
  Composition,  // an input method's text being composed (empty: none), caret at `cursor`
  EditKey,      // `key`, with shift held or not
  Wheel,        // the mouse wheel at `position`: `scroll` in notches, y up / x right
};
enum class PointerSource { Mouse, Touch };
enum class EditKey {
  Left,
  Right,
  Home,
  End,
  Backspace,
  Delete,
  Enter,
  SelectAll,
  Copy,
  Cut,
  Paste
};

struct Event {
  EventKind kind = EventKind::PointerMove;
  PointerSource source = PointerSource::Touch;
  int64_t finger = 0;  // which finger, for touches
  glm::vec2 position{0.0f};
  std::string text{};  // UTF-8, for Text and Composition
  int cursor = 0;      // in the composition, in code points
  EditKey key = EditKey::Left;
  bool shift = false;
  glm::vec2 scroll{0.0f};
};

// The back key (Escape on desktop, the back button on Android) went down in this frame.
bool BackKeyDown();
// The primary pointer (the left mouse button, or the first finger) went down / up in this frame;
// both can be true when a tap was shorter than a frame.
bool PrimaryButtonDown();
bool PrimaryButtonUp();
bool PrimaryButtonHeld();
// Where the primary pointer is, or was last.
glm::vec2 PrimaryPosition();

// With multi-touch off only the first finger counts: fingers that go down while another is
// held are ignored until they lift. On by default.
void SetMultiTouchEnabled(bool enabled);
bool MultiTouchEnabled();

// While held (a full-screen ad is up) the queries above answer as if nothing happened: game
// code sees no back key and no primary button change. The interface's pointer events still
// flow, so what lies on top can be pressed.
void SetHeld(bool held);
bool Held();
// The back key went down in this frame, held or not: for what holds the input.
bool BackKeyDownEvenIfHeld();

// Queues input for the next frame.
void Inject(const Event& event);
void InjectPress(glm::vec2 screenPoint, int64_t finger = 0);
void InjectMove(glm::vec2 screenPoint, int64_t finger = 0);
void InjectRelease(glm::vec2 screenPoint, int64_t finger = 0);
void InjectBackKey();
void InjectText(std::string utf8);
void InjectComposition(std::string utf8, int cursor);
void InjectEditKey(EditKey key, bool shift = false);
void InjectWheel(glm::vec2 screenPoint, glm::vec2 notches);

// Text entry: while on, the platform delivers text (Android shows its on-screen keyboard, an
// input method may compose). The focused text field switches it with its focus; `area` (x, y,
// width, height in screen pixels) tells an input method where the field is, so that its window and
// the on-screen keyboard leave it visible.
void StartTextInput(glm::vec4 area = glm::vec4(0.0f));
void StopTextInput();
bool TextInputActive();

// The system clipboard; without a window (tests, headless runs) one kept in memory.
std::string ClipboardText();
void SetClipboardText(const std::string& utf8);

// For the host's input phase: starts a frame and takes the events queued for it, with the
// fingers that do not count removed and the frame's queries updated.
std::vector<Event> BeginFrame();
// Whether any event arrived for the frame that began last.
bool InputThisFrame();
// Whether events wait for the next frame.
bool InputQueued();

// Forgets all input state and the queue, and turns multi-touch back on (tests).
void Reset();

}  // namespace platform::input
