#include "util/date_utils.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <stdexcept>

namespace ExtensionUtils {
namespace {

// mktime answers -1 both for an error and for 1969-12-31 23:59:59 UTC.
bool IsOneSecondBeforeEpoch(const std::tm& local) {
  const std::time_t minusOne = -1;
  std::tm fields{};
  if (localtime_r(&minusOne, &fields) == nullptr) return false;
  return fields.tm_year == local.tm_year && fields.tm_mon == local.tm_mon &&
         fields.tm_mday == local.tm_mday && fields.tm_hour == local.tm_hour &&
         fields.tm_min == local.tm_min && fields.tm_sec == local.tm_sec;
}

}  // namespace

double GetUnixEpoch(LocalDateTime dateTime) {
  using namespace std::chrono;
  // The C library is the one zone database every target has (the C++ one is missing from
  // the Android toolchain). mktime takes whole seconds; the fraction is added back after.
  const auto day = floor<days>(dateTime);
  const auto second = floor<seconds>(dateTime);
  const microseconds fraction = dateTime - second;
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{second - day};

  std::tm fields{};
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = static_cast<int>(clock.hours().count());
  fields.tm_min = static_cast<int>(clock.minutes().count());
  fields.tm_sec = static_cast<int>(clock.seconds().count());
  fields.tm_isdst = -1;  // let the zone rules decide whether summer time applies
  const std::tm asked = fields;
  const std::time_t utc = std::mktime(&fields);
  if (utc == static_cast<std::time_t>(-1) && !IsOneSecondBeforeEpoch(asked)) {
    throw std::out_of_range("GetUnixEpoch: local time outside the device's time range");
  }
  return static_cast<double>(utc) + duration<double>(fraction).count();
}

UtcDateTime GetDateTimeFromUnixEpoch(double unixTime) {
  const double micros = std::round(unixTime * 1e6);
  // Converting a double outside the integer range is undefined, so check first. 2^63 is
  // exactly representable; anything at or above it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(micros) || micros >= kLimit || micros < -kLimit) {
    throw std::out_of_range("GetDateTimeFromUnixEpoch: time outside the representable range");
  }
  return UtcDateTime(std::chrono::microseconds(static_cast<int64_t>(micros)));
}

}  // namespace ExtensionUtils
