#pragma once
// Date helpers of ExtensionUtils. A UTC instant is a std::chrono::sys_time (Unix time, no
// leap seconds); a wall-clock time without a zone is a std::chrono::local_time and is read in
// the device's time zone.

#include <chrono>
#include <type_traits>

namespace ExtensionUtils {

using UtcDateTime = std::chrono::sys_time<std::chrono::microseconds>;
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

// Seconds, with fraction, from 1970-01-01 00:00:00 UTC to the instant; negative before 1970.
template <typename Duration>
double GetUnixEpoch(std::chrono::sys_time<Duration> dateTime) {
  return std::chrono::duration<double>(dateTime.time_since_epoch()).count();
}

// The local time converted to UTC with the device's time zone first. Throws
// std::out_of_range when the device cannot represent that time.
double GetUnixEpoch(LocalDateTime dateTime);

template <typename Duration>
requires(!std::is_same_v<Duration, LocalDateTime::duration>) double GetUnixEpoch(
    std::chrono::local_time<Duration> dateTime) {
  return GetUnixEpoch(std::chrono::floor<LocalDateTime::duration>(dateTime));
}

// 1970-01-01 00:00:00 UTC plus `unixTime` seconds, to the nearest microsecond. Throws
// std::out_of_range for a value that is not finite or beyond the range of UtcDateTime.
UtcDateTime GetDateTimeFromUnixEpoch(double unixTime);

}  // namespace ExtensionUtils
