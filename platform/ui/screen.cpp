/*
 * Keeps the screen's size, density, safe-area insets and keyboard height in function-local
 * statics, each built on first use, so they are ready even for a call made during static
 * initialisation.
 */
#include "platform/ui/screen.h"

namespace platform::screen {
namespace {
Info& State() {
  static Info info;
  return info;
}
Insets& SafeArea() {
  static Insets insets;
  return insets;
}
float& KeyboardHeight() {
  static float pixels = 0.0f;
  return pixels;
}
}  // namespace

const Info& Current() {
  return State();
}

void Set(const Info& info) {
  State() = info;
}

void Reset() {
  State() = Info{};
  SafeArea() = Insets{};
  KeyboardHeight() = 0.0f;
}

const Insets& SafeAreaInsets() {
  return SafeArea();
}

void SetSafeAreaInsets(const Insets& insets) {
  SafeArea() = insets;
}

float OnScreenKeyboardHeight() {
  return KeyboardHeight();
}

void SetOnScreenKeyboardHeight(float pixels) {
  // A negative height or NaN fails the comparison and is stored as 0.
  KeyboardHeight() = pixels > 0.0f ? pixels : 0.0f;
}

}  // namespace platform::screen
