/*
 * Sends lines to two places, the newest live Capture and one spdlog console logger, both reached
 * through a process-wide LogState. Write and Tell hold its lock, hand the capture the bare line
 * first and then print. Switching the log off stops Write for both places, while Tell still
 * reaches them. Captures nest like a stack: a new one takes over from the one before, which gets
 * no lines until the newer is destroyed.
 */
#include "platform/log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#else
#include <spdlog/sinks/stdout_sinks.h>
#endif

namespace platform::log {
namespace {

// The lock is recursive because Tell calls Write while already holding it; a plain mutex would
// deadlock there.
struct LogState {
  // Lines may also come from a thread that loads ahead while the window opens.
  std::recursive_mutex lock;
  bool enabled = true;
  bool echo = true;
  bool echoToStdout = false;
  std::function<double()> timeSource;
  Capture* capture = nullptr;
  std::shared_ptr<spdlog::logger> console;
};

LogState& State() {
  static LogState state;
  return state;
}

// Call with the state's lock held: the "_st" loggers do no locking of their own. The logger is
// made at the first printed line, which is when echoToStdout is read.
spdlog::logger& Console() {
  auto& state = State();
  if (!state.console) {
#ifdef __ANDROID__
    state.console = spdlog::android_logger_st("fenzo", "Fenzo");
#else
    state.console =
        state.echoToStdout ? spdlog::stdout_logger_st("fenzo") : spdlog::stderr_logger_st("fenzo");
#endif
    state.console->set_pattern("%v");
  }
  return *state.console;
}

}  // namespace

void Write(std::string_view line) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  if (!state.enabled) return;
  std::string text;
  if (state.timeSource) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "[%.3f] ", state.timeSource());
    text = prefix;
  }
  text.append(line);
  // The capture gets the line without the time prefix, so Contains and Count can match the exact
  // text.
  if (state.capture) state.capture->Add(line);
  if (state.echo) Console().info("{}", text);
}

void Tell(std::string_view line) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  if (state.enabled && state.echo) {
    Write(line);
    return;
  }
  if (state.capture) state.capture->Add(line);
#ifdef __ANDROID__
  Console().info("{}", line);
#else
  std::fprintf(stderr, "fenzo: %.*s\n", static_cast<int>(line.size()), line.data());
#endif
}

void SetEnabled(bool enabled) {
  std::lock_guard guard(State().lock);
  State().enabled = enabled;
}
bool Enabled() {
  std::lock_guard guard(State().lock);
  return State().enabled;
}
void SetEcho(bool echo) {
  std::lock_guard guard(State().lock);
  State().echo = echo;
}
void EchoToStdout() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  state.echoToStdout = true;
  if (state.console) {
    // spdlog refuses a second logger under a registered name, so the old one is dropped before
    // Console() makes its replacement.
    spdlog::drop("fenzo");
    state.console.reset();
  }
}
void SetTimeSource(std::function<double()> seconds) {
  std::lock_guard guard(State().lock);
  State().timeSource = std::move(seconds);
}

std::string ToLogText(bool value) {
  return value ? "True" : "False";
}
std::string ToLogText(float value) {
  // Formatted as a float, 0.1f reads "0.1"; widened to double first it would read
  // "0.10000000149011612".
  return fmt::format("{}", value);
}
std::string ToLogText(double value) {
  return fmt::format("{}", value);
}
std::string ToLogText(std::string_view value) {
  return std::string(value);
}

// One pass from left to right, so braces inside an inserted argument are not expanded again. With
// arguments "a" and "b", "{1} {x} {2}" gives "b {x} {2}": a name or an index past the end stays as
// written.
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
          size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += args[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

Capture::Capture() {
  std::lock_guard guard(State().lock);
  previous_ = State().capture;
  State().capture = this;
}
Capture::Capture(std::function<double()> stamp) : Capture() {
  stamp_ = std::move(stamp);
}

Capture::~Capture() {
  std::lock_guard guard(State().lock);
  // Captures must end in the reverse order of their creation, or this would put back one that is
  // already gone.
  State().capture = previous_;
}

void Capture::Add(std::string_view line) {
  if (!stamp_) {
    lines_.emplace_back(line);
    return;
  }
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[%.3f] ", stamp_());
  lines_.push_back(prefix + std::string(line));
}

bool Capture::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int Capture::Count(std::string_view line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform::log
