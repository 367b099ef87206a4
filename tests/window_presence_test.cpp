// A desktop without a display says so before anything starts, instead of playing unseen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/video/display.h"
#include "support/scoped_env.h"

namespace {

using test_support::ScopedEnv;

struct Environment {
  const char* display;
  const char* waylandDisplay;
  const char* videoDriver;
  bool windowPossible;
};

class WindowPresenceTest : public testing::TestWithParam<Environment> {};

TEST_P(WindowPresenceTest, NoDisplayIsKnownBeforeTrying) {
  const Environment& e = GetParam();
  // An empty variable names nothing, as if it were unset.
  ScopedEnv display("DISPLAY", e.display);
  ScopedEnv wayland("WAYLAND_DISPLAY", e.waylandDisplay);
  ScopedEnv driver("SDL_VIDEODRIVER", e.videoDriver);
  std::optional<std::string> why = platform::video::WhyNoWindow();
#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_EQ(!why.has_value(), e.windowPossible);
  if (why) {
    EXPECT_EQ(*why, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
#else
  EXPECT_FALSE(why.has_value());
#endif
}

INSTANTIATE_TEST_SUITE_P(Environments, WindowPresenceTest,
                         testing::Values(Environment{"", "", "", false},
                                         Environment{":0", "", "", true},
                                         Environment{"", "wayland-0", "", true},
                                         // Whoever names a driver knows what they want.
                                         Environment{"", "", "kmsdrm", true}));

}  // namespace
