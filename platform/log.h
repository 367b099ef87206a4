#pragma once
// The diagnostic log: plain lines, an on/off switch and a capture that tests read.
// Numbered placeholders ("{0}", "{1}", ...) are filled with the arguments in order.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::log {

// Writes one line when the log is switched on.
void Write(std::string_view line);

// A line for the person at the terminal, shown whether or not the log is echoed: among the
// log's own lines when they are (and then with its time), else alone as "fenzo: LINE" on the
// console. For the few things a player must know, such as playing without sound.
void Tell(std::string_view line);

// Switches output on or off for the whole process. On by default.
void SetEnabled(bool enabled);
bool Enabled();

// Whether lines also go to the console (stderr on desktop, logcat on Android).
void SetEcho(bool echo);
// Headless runs print their log as their output: echo to stdout instead of stderr.
void EchoToStdout();

// When set, every line is prefixed with the time it returns, as "[12.350] ".
void SetTimeSource(std::function<double()> seconds);

// Text of one argument, as the game prints it: booleans read "True"/"False".
std::string ToLogText(bool value);
std::string ToLogText(float value);
std::string ToLogText(double value);
std::string ToLogText(std::string_view value);
inline std::string ToLogText(const char* value) {
  return std::string(value);
}
inline std::string ToLogText(const std::string& value) {
  return value;
}
template <typename T>
requires std::is_integral_v<T> std::string ToLogText(T value) {
  return std::to_string(value);
}

// Replaces "{n}" with args[n]; anything else is copied unchanged.
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

template <typename... Args>
void Format(std::string_view pattern, const Args&... args) {
  if (!Enabled()) return;
  Write(FillPlaceholders(pattern, {ToLogText(args)...}));
}

// Collects every line written while it lives (lines are collected even when echo is off).
class Capture {
 public:
  Capture();
  // Each line prefixed with the time `stamp` gives, as "[12.350] " (whatever the log's own
  // time source).
  explicit Capture(std::function<double()> stamp);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  int Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Write(std::string_view line);
  friend void Tell(std::string_view line);
  void Add(std::string_view line);

  std::vector<std::string> lines_;
  std::function<double()> stamp_;
  Capture* previous_ = nullptr;
};

}  // namespace platform::log
