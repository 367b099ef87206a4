// Device services: the locale from the environment and for a run, numbers and first letters by
// the locale's rules, and network reachability from the interfaces' state.

#include "platform/device.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/scoped_env.h"

namespace {

namespace device = platform::device;
using test_support::ScopedEnv;

// Every test leaves the run's locale to the platform again.
class Device : public ::testing::Test {
 protected:
  // A destructor runs even when a failed assertion ends the test early, so the locale set for the
  // run cannot leak into the next test.
  ~Device() override { device::SetLocale(""); }
};

TEST_F(Device, TheLocaleComesFromTheEnvironmentInItsUsualOrderAndARunMaySetItsOwn) {
  // Blank values count as unset. Without these two, the machine's own settings would win over the
  // LANG values tried below.
  ScopedEnv all("LC_ALL", "");
  ScopedEnv messages("LC_MESSAGES", "");
  {
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(device::Locale(), "de_DE");
    // LC_ALL wins although LANG still says de_DE, and both the codeset and the "@x" modifier are
    // cut off.
    ScopedEnv first("LC_ALL", "tr_TR.UTF-8@x");
    EXPECT_EQ(device::Locale(), "tr_TR");
  }
  // The block's end has put LC_ALL back to blank, so LANG decides again.
  ScopedEnv plain("LANG", "C");
  EXPECT_EQ(device::Locale(), "en_US") << "a plain C locale names no language";
  // A locale set for the run comes before the environment, and its hyphen is turned into an
  // underscore.
  device::SetLocale("fr-FR");
  EXPECT_EQ(device::Locale(), "fr_FR");
  device::SetLocale("");
  EXPECT_EQ(device::Locale(), "en_US");
}

TEST_F(Device, NumbersUseTheLocalesDecimalSeparator) {
  // The "0.0" pattern keeps exactly one decimal, so 2.0 keeps its zero. 0.25 is an exact tie in
  // binary and goes to the even digit 2, not up to 0.3.
  struct Case {
    const char* locale;
    double value;
    const char* shown;
  } cases[] = {
      {"en_US", 1.1, "1.1"},    {"de_DE", 1.1, "1,1"},  {"fr_FR", 1.1, "1,1"},
      {"en_US", 2.0, "2.0"},    {"en_US", 0.25, "0.2"},  // half to even
      {"de_DE", 12.34, "12,3"},
  };
  for (const Case& c : cases) {
    device::SetLocale(c.locale);
    EXPECT_EQ(device::FormatNumber(c.value, "0.0"), c.shown) << c.locale << " " << c.value;
  }
}

TEST_F(Device, NumbersFormattedWhileTheyArePreparedAheadComeOutTheSame) {
  device::SetLocale("de_DE");
  // The frame thread may ask for its first number before the preparing thread is done.
  std::future<void> ahead = device::PrepareNumbersAhead();
  EXPECT_EQ(device::FormatNumber(1.1, "0.0"), "1,1");
  // Waiting on a future without a shared state is undefined, so valid() is asked first. The last
  // check then formats after the preparation is done.
  if (ahead.valid()) ahead.wait();
  EXPECT_EQ(device::FormatNumber(12.34, "0.0"), "12,3");
}

TEST_F(Device, TheFirstCharacterIsUpperCasedByTheLocalesRules) {
  // Only the first character may change: "mIXed" keeps its other capitals, and a leading space
  // leaves the text as it was. Turkish turns i into the dotted capital.
  struct Case {
    const char* locale;
    const char* text;
    const char* saved;
  } cases[] = {
      {"en_US", "abc", "Abc"},
      {"en_US", "mIXed", "MIXed"},
      {"en_US", "  a", "  a"},
      {"en_US", "\u00e9clair", "\u00c9clair"},
      {"en_US", "e\u0301clair", "E\u0301clair"},  // a combining accent stays with its letter
      {"en_US", "ice", "Ice"},
      {"tr_TR", "ice", "\u0130ce"},
      {"en_US", "\u05d3\u05e0\u05d4", "\u05d3\u05e0\u05d4"},  // Hebrew has no case
      {"en_US", "", ""},
  };
  for (const Case& c : cases) {
    device::SetLocale(c.locale);
    EXPECT_EQ(device::UpperFirstCharacter(c.text), c.saved) << c.locale << " " << c.text;
  }
}

TEST(DeviceNetwork, OnlyAnInterfaceThatIsUpRunningAndAddressedAndNotTheLoopbackCounts) {
  using Interface = device::detail::NetworkInterface;
  // The fields are, in order: up, running, loopback, has an address. Each of the others below
  // fails at least one condition, and a single good interface is enough.
  Interface wifi{true, true, false, true};
  Interface loopback{true, true, true, true};
  Interface cableUnplugged{true, false, false, true};
  Interface down{false, false, false, true};
  Interface noAddress{true, true, false, false};
  EXPECT_FALSE(device::detail::AnyConnected({}));
  EXPECT_FALSE(device::detail::AnyConnected({loopback, cableUnplugged, down, noAddress}));
  EXPECT_TRUE(device::detail::AnyConnected({loopback, wifi}));

  device::SetNetworkReachableOverride(false);
  EXPECT_FALSE(device::NetworkReachable());
  // Lifts the forced answer, which would otherwise hold for later tests in the process.
  device::SetNetworkReachableOverride(std::nullopt);
}

TEST(DeviceServices, UrlsGoToTheOpenerAndQuittingEndsTheEngine) {
  std::string opened;
  device::SetUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  EXPECT_TRUE(device::OpenUrl("https://example.com/app"));
  EXPECT_EQ(opened, "https://example.com/app");
  // The opener refers to the local string, so it must be removed before the test ends.
  device::SetUrlOpener(nullptr);

  // QuitApplication is given no engine, so one must be alive before the call. The request shows at
  // once, without a frame.
  platform::Engine engine;
  device::QuitApplication();
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
