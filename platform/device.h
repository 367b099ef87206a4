#pragma once
// What the game asks of the device it runs on: its locale and the text rules that follow from
// it, whether the network is reachable, the platform's browser, and leaving the application.
// Every platform difference stays behind these functions.

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

// The locale as language and region, "de_DE", "tr_TR", "en_US": the one set for this run, or
// else the platform's (Linux: LC_ALL, then LC_MESSAGES, then LANG; elsewhere the user's first
// preferred locale). "en_US" when nothing is known.
std::string Locale();
// Sets the locale for the rest of the run (a command-line option, tests); empty: the
// platform's again. Accepts "de_DE", "de-DE" and "de_DE.UTF-8" alike.
void SetLocale(std::string_view locale);

// `value` in a decimal pattern ("0.0": at least one digit before the separator and exactly one
// after) with the locale's separators: 1.1 is "1.1" in en_US and "1,1" in de_DE.
std::string FormatNumber(double value, std::string_view pattern);
// Loads what FormatNumber needs (its library, the locale's number rules) on another thread,
// so that the first number on the frame thread finds them ready; without a thread, the first
// FormatNumber loads them. The future is ready once they are loaded.
std::future<void> PrepareNumbersAhead();
// The text with its first character (grapheme) upper-cased by the locale's rules and the rest
// unchanged: "éa" -> "Éa", and in a Turkish locale "ice" -> "İce".
std::string UpperFirstCharacter(std::string_view utf8);

// Whether any network connection is up (mobile data, Wi-Fi, cable); no request is sent.
bool NetworkReachable();
// Overrides the answer for this run (tests, headless runs); nullopt: ask the device again.
void SetNetworkReachableOverride(std::optional<bool> reachable);

// Opens the address in the platform's browser; false (logged) when it cannot.
bool OpenUrl(const std::string& url);
// Replaces the browser for this run (tests, headless runs, which must not open one); empty:
// the platform's browser again.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

// Leaves the application through the engine's quit path: the frame ends and the host shuts
// down in order (on Android the activity finishes).
void QuitApplication();

// Pure parts, for tests.
namespace detail {
// A POSIX locale value ("de_DE.UTF-8@euro", "C") as "de_DE"; empty for "C", "POSIX" or "".
std::string FromPosixLocale(std::string_view value);
struct NetworkInterface {
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};
bool AnyConnected(const std::vector<NetworkInterface>& interfaces);
}  // namespace detail

}  // namespace platform::device
