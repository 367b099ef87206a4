/*
 * Queues input events and once per frame turns them into a filtered list and a single polled
 * pointer. The Inject functions append to the queue; BeginFrame empties it, drops touches that the
 * multi-touch switch rules out, updates the primary pointer and returns the rest. The down and up
 * flags describe the latest BeginFrame only, so it has to run before they are polled. Text input
 * and the clipboard go through SDL when its video is up, with a copy kept in the same shared
 * state.
 */
#include "platform/ui/input.h"

#include <SDL.h>

#include <optional>

#include "platform/ui/screen.h"

namespace platform::input {
namespace {

struct State {
  std::vector<Event> queue;
  bool multiTouch = true;
  bool backKeyDown = false;
  bool primaryDown = false;
  bool primaryUp = false;
  bool primaryHeld = false;
  bool inputThisFrame = false;
  bool held = false;
  bool textInput = false;
  std::string clipboard;
  glm::vec2 primaryPosition{0.0f};
  std::optional<int64_t> primaryFinger;  // the finger that drives the primary pointer
  std::vector<int64_t> fingersDown;      // fingers that count and are down
};

State& Current() {
  static State state;
  return state;
}

bool Contains(const std::vector<int64_t>& fingers, int64_t finger) {
  for (int64_t f : fingers) {
    if (f == finger) return true;
  }
  return false;
}

void Remove(std::vector<int64_t>& fingers, int64_t finger) {
  std::erase(fingers, finger);
}

// Whether a touch event counts, under the multi-touch switch.
bool Counts(State& s, const Event& e) {
  bool pointer = e.kind == EventKind::PointerDown || e.kind == EventKind::PointerMove ||
                 e.kind == EventKind::PointerUp;
  if (e.source != PointerSource::Touch || !pointer) return true;
  if (e.kind == EventKind::PointerDown) {
    // With multi-touch off, a finger landing while another is down is never recorded, so its later
    // moves and release are dropped below as well.
    if (!s.multiTouch && !s.fingersDown.empty()) return false;
    if (!Contains(s.fingersDown, e.finger)) s.fingersDown.push_back(e.finger);
    return true;
  }
  // Looked up before the removal, so that the release of a counted finger still counts.
  bool known = Contains(s.fingersDown, e.finger);
  if (e.kind == EventKind::PointerUp) Remove(s.fingersDown, e.finger);
  return known;
}

// Follows the mouse or the first finger down. Other fingers are ignored until that one lifts, and
// a finger already resting then does not take over: only a new press does.
void UpdatePrimary(State& s, const Event& e) {
  bool isPrimary = false;
  if (e.source == PointerSource::Mouse) {
    isPrimary = true;
  } else if (e.kind == EventKind::PointerDown && !s.primaryFinger) {
    s.primaryFinger = e.finger;
    isPrimary = true;
  } else {
    isPrimary = s.primaryFinger == e.finger;
  }
  if (!isPrimary) return;
  s.primaryPosition = e.position;
  if (e.kind == EventKind::PointerDown) {
    s.primaryDown = true;
    s.primaryHeld = true;
  } else if (e.kind == EventKind::PointerUp) {
    // A tap that starts and ends within one frame leaves both primaryDown and primaryUp set, with
    // primaryHeld false.
    s.primaryUp = true;
    s.primaryHeld = false;
    if (e.source == PointerSource::Touch) s.primaryFinger.reset();
  }
}

}  // namespace

bool BackKeyDown() {
  return Current().backKeyDown && !Current().held;
}
bool PrimaryButtonDown() {
  return Current().primaryDown && !Current().held;
}
bool PrimaryButtonUp() {
  return Current().primaryUp && !Current().held;
}
bool PrimaryButtonHeld() {
  return Current().primaryHeld && !Current().held;
}

// Holding only masks the polled buttons and the back key. Tracking goes on and BeginFrame still
// returns events, so a finger still down when the hold ends reads as held again.
void SetHeld(bool held) {
  Current().held = held;
}
bool Held() {
  return Current().held;
}
bool BackKeyDownEvenIfHeld() {
  return Current().backKeyDown;
}
glm::vec2 PrimaryPosition() {
  return Current().primaryPosition;
}

void SetMultiTouchEnabled(bool enabled) {
  Current().multiTouch = enabled;
}
bool MultiTouchEnabled() {
  return Current().multiTouch;
}

void Inject(const Event& event) {
  Current().queue.push_back(event);
}
void InjectPress(glm::vec2 screenPoint, int64_t finger) {
  Inject({EventKind::PointerDown, PointerSource::Touch, finger, screenPoint});
}
void InjectMove(glm::vec2 screenPoint, int64_t finger) {
  Inject({EventKind::PointerMove, PointerSource::Touch, finger, screenPoint});
}
void InjectRelease(glm::vec2 screenPoint, int64_t finger) {
  Inject({EventKind::PointerUp, PointerSource::Touch, finger, screenPoint});
}
void InjectBackKey() {
  Inject({EventKind::BackKey, PointerSource::Mouse, 0, {}});
}
void InjectText(std::string utf8) {
  Event e{EventKind::Text, PointerSource::Mouse};
  e.text = std::move(utf8);
  Inject(e);
}
void InjectComposition(std::string utf8, int cursor) {
  Event e{EventKind::Composition, PointerSource::Mouse};
  e.text = std::move(utf8);
  e.cursor = cursor;
  Inject(e);
}
void InjectEditKey(EditKey key, bool shift) {
  Event e{EventKind::EditKey, PointerSource::Mouse};
  e.key = key;
  e.shift = shift;
  Inject(e);
}
void InjectWheel(glm::vec2 screenPoint, glm::vec2 notches) {
  Event e{EventKind::Wheel, PointerSource::Mouse, 0, screenPoint};
  e.scroll = notches;
  Inject(e);
}

namespace {
bool HasVideo() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

void StartTextInput(glm::vec4 area) {
  // Set even without video, so TextInputActive answers the same in a headless run.
  Current().textInput = true;
  if (!HasVideo()) return;
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window && area.z > 0 && area.w > 0) {
    // SDL wants window points from the top left.
    int points = 0;
    SDL_GetWindowSize(window, nullptr, &points);
    float perPixel =
        points > 0 ? static_cast<float>(points) / static_cast<float>(screen::Height()) : 1.0f;
    // The area is measured in pixels from the bottom left. On a 1600 pixel screen shown in 800
    // points, y 100 and height 60 give a top of 1440 pixels, which is 720 points.
    float top = static_cast<float>(screen::Height()) - (area.y + area.w);
    SDL_Rect rect{static_cast<int>(area.x * perPixel), static_cast<int>(top * perPixel),
                  static_cast<int>(area.z * perPixel), static_cast<int>(area.w * perPixel)};
    SDL_SetTextInputRect(&rect);
  }
  SDL_StartTextInput();
}

void StopTextInput() {
  Current().textInput = false;
  if (HasVideo()) SDL_StopTextInput();
}

bool TextInputActive() {
  return Current().textInput;
}

std::string ClipboardText() {
  if (HasVideo() && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL hands over ownership of the string, so it is freed once copied.
    SDL_free(text);
    return copy;
  }
  return Current().clipboard;
}

void SetClipboardText(const std::string& utf8) {
  // Kept here too, so that copy and paste work without video.
  Current().clipboard = utf8;
  if (HasVideo()) SDL_SetClipboardText(utf8.c_str());
}

std::vector<Event> BeginFrame() {
  State& s = Current();
  s.backKeyDown = s.primaryDown = s.primaryUp = false;
  // Events injected while this batch is being handled wait for the next frame.
  std::vector<Event> events = std::move(s.queue);
  s.queue.clear();
  // Taken before the filter: a frame with nothing but ignored touches still had input.
  s.inputThisFrame = !events.empty();
  std::vector<Event> counted;
  counted.reserve(events.size());
  for (const Event& e : events) {
    if (!Counts(s, e)) continue;
    if (e.kind == EventKind::BackKey) {
      s.backKeyDown = true;
    } else if (e.kind == EventKind::PointerDown || e.kind == EventKind::PointerMove ||
               e.kind == EventKind::PointerUp) {
      UpdatePrimary(s, e);
    }
    counted.push_back(e);
  }
  return counted;
}

bool InputThisFrame() {
  return Current().inputThisFrame;
}

bool InputQueued() {
  return !Current().queue.empty();
}

void Reset() {
  // SDL has to be told first, since the fresh state forgets that text input was running. The fresh
  // state also turns multi-touch back on and drops queued events and the hold.
  if (Current().textInput) StopTextInput();
  Current() = State{};
}

}  // namespace platform::input
