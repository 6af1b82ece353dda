// A time of day as script times hold it: hour, minute, second and the
// seconds since midnight, always consistent with one another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "script/field_format.h"

namespace zephyra::script {

inline constexpr std::int32_t kSecondsPerDay = 86400;

class TimeOfDay {
 public:
  // Midnight.
  TimeOfDay() = default;

  // The time of a count of seconds; whole days are dropped (a negative
  // count counts back from midnight).
  static TimeOfDay FromSeconds(std::int64_t seconds);
  // A time given by its fields; an error unless 0 <= hour <= 23,
  // 0 <= minute <= 59 and 0 <= second <= 59.
  static Result<TimeOfDay> FromFields(std::int64_t hour, std::int64_t minute, std::int64_t second);
  // A text read with a time format (the seconds are 0 with a format without
  // them); an error when the text does not fit the format or a field is out
  // of range.
  static Result<TimeOfDay> Read(const FieldFormat& format, std::string_view text);

  std::int32_t hour() const { return seconds_ / 3600; }
  std::int32_t minute() const { return seconds_ / 60 % 60; }
  std::int32_t second() const { return seconds_ % 60; }
  std::int32_t seconds_since_midnight() const { return seconds_; }

  // The time moved by hours, minutes and seconds; seconds and minutes carry
  // into the next larger field, and whole days are dropped.
  TimeOfDay AddPeriod(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) const;

  // The time written with a format, each field with two digits at least.
  std::string Write(const FieldFormat& format) const;

  friend bool operator==(const TimeOfDay& a, const TimeOfDay& b) { return a.seconds_ == b.seconds_; }

 private:
  explicit TimeOfDay(std::int32_t seconds) : seconds_(seconds) {}

  std::int32_t seconds_ = 0;
};

}  // namespace zephyra::script
