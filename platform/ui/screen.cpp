#include "platform/ui/screen.h"

namespace platform::screen {
namespace {
Info& State() {
  static Info info;
  return info;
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
}

}  // namespace platform::screen
