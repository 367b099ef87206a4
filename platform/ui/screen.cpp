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
}

const Insets& SafeAreaInsets() {
  return SafeArea();
}

void SetSafeAreaInsets(const Insets& insets) {
  SafeArea() = insets;
}

}  // namespace platform::screen
