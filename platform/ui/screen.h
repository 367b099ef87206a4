#pragma once
// The screen the interface is shown on: its size in pixels and its density (pixels per
// density-independent unit: 1 on a plain desktop screen, 2 on a double-density one, the dots
// per inch / 160 on Android). The display keeps it current; without one it is a 1080 x 1920
// portrait phone, so that layout code runs the same in headless runs.

#include <glm/glm.hpp>

namespace platform::screen {

struct Info {
  glm::ivec2 pixels{1080, 1920};
  float density = 1.0f;
  bool operator==(const Info&) const = default;
};

const Info& Current();
// Called by the display when the window opens or changes size; tests set their own screen.
void Set(const Info& info);
// Back to the default screen.
void Reset();

inline int Width() {
  return Current().pixels.x;
}
inline int Height() {
  return Current().pixels.y;
}
inline float Density() {
  return Current().density;
}
// The part of the screen that cut-outs and rounded corners leave free, as insets in pixels
// from each edge. The whole screen on the desktop; a headless run can simulate a phone's.
struct Insets {
  float top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const Insets&) const = default;
};
const Insets& SafeAreaInsets();
void SetSafeAreaInsets(const Insets& insets);

// The on-screen keyboard's height in pixels while text entry is on (input::TextInputActive()),
// from the bottom edge up: 0 where none covers the screen (the desktop). A headless run can
// simulate a phone's.
float OnScreenKeyboardHeight();
void SetOnScreenKeyboardHeight(float pixels);

// Dots per inch, from the density: a density-independent unit is 1/160 inch.
inline float DotsPerInch() {
  return Current().density * 160.0f;
}

}  // namespace platform::screen
