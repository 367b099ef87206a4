/*
 * Answers for the device's locale, network and browser, with overrides that take precedence over
 * the platform. The setters write one shared State, and Locale, NetworkReachable and OpenUrl look
 * there before asking the system. Locale values from the environment and from SetLocale both pass
 * through detail::FromPosixLocale, so they end up in the same form.
 */
#include "platform/device.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"

#if defined(__linux__) || defined(__ANDROID__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace platform::device {
namespace {

constexpr const char* kFallbackLocale = "en_US";

struct State {
  std::string localeOverride;
  std::optional<bool> reachableOverride;
  std::function<bool(const std::string&)> urlOpener;
};

State& Current() {
  static State state;
  return state;
}

std::string PlatformLocale() {
#if defined(__linux__) && !defined(__ANDROID__)
  // The first of these that is set decides, as it does for every other program.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A value of "C" ends the search too: with LC_ALL=C and LANG=de_DE.UTF-8 the result is empty,
    // and Locale answers "en_US".
    if (value && *value) return detail::FromPosixLocale(value);
  }
  return "";
#else
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string locale;
  if (locales && locales[0].language) {
    locale = locales[0].language;
    if (locales[0].country) locale += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return locale;
#endif
}

}  // namespace

namespace detail {

std::string FromPosixLocale(std::string_view value) {
  size_t end = value.find_first_of(".@");
  // Without '.' or '@', end is npos and the whole value is kept. "C.UTF-8" is cut to "C" and then
  // counts as no locale.
  std::string locale(value.substr(0, end));
  for (char& c : locale) {
    if (c == '-') c = '_';
  }
  if (locale == "C" || locale == "POSIX") return "";
  return locale;
}

bool AnyConnected(const std::vector<NetworkInterface>& interfaces) {
  for (const NetworkInterface& i : interfaces) {
    // Loopback is usually up with an address even when the device is offline, so it must not
    // count.
    if (i.up && i.running && !i.loopback && i.hasAddress) return true;
  }
  return false;
}

}  // namespace detail

std::string Locale() {
  const State& s = Current();
  std::string locale = s.localeOverride.empty() ? PlatformLocale() : s.localeOverride;
  return locale.empty() ? kFallbackLocale : locale;
}

void SetLocale(std::string_view locale) {
  Current().localeOverride = detail::FromPosixLocale(locale);
}

bool NetworkReachable() {
  // This tests whether an override is set, not its value, so a forced false is honoured.
  if (auto forced = Current().reachableOverride) return *forced;
  std::vector<detail::NetworkInterface> interfaces;
#if defined(__linux__) || defined(__ANDROID__)
  // Android's interfaces (wlan0, rmnet_data0) show here as well; reading them needs no
  // permission and sends nothing.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs lists an entry per address, and ifa_addr may be null for an interface without
    // one.
    int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    interfaces.push_back({(a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_RUNNING) != 0,
                          (a->ifa_flags & IFF_LOOPBACK) != 0,
                          family == AF_INET || family == AF_INET6});
  }
  freeifaddrs(list);
#endif
  return detail::AnyConnected(interfaces);
}

void SetNetworkReachableOverride(std::optional<bool> reachable) {
  Current().reachableOverride = reachable;
}

bool OpenUrl(const std::string& url) {
  if (const auto& opener = Current().urlOpener) return opener(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Write("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
  Current().urlOpener = std::move(opener);
}

void QuitApplication() {
  // Engine::Current would throw when no engine is running; here the call then does nothing.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Quit();
}

}  // namespace platform::device
