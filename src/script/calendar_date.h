// A calendar date as script dates hold it: year, month, day and the day
// number (script/calendar.h), always consistent with one another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "script/calendar.h"
#include "script/field_format.h"

namespace zephyra::script {

class CalendarDate {
 public:
  // 31 December 1899, day 0.
  CalendarDate() : CalendarDate(0) {}
  // The date of a day number, which must lie from kFirstDayNumber to kLastDayNumber.
  explicit CalendarDate(std::int32_t day_number);

  // A date given by year, month index (0 to 11) and day; an error when no
  // such day exists in the calendar.
  static Result<CalendarDate> FromFields(std::int64_t year, std::int64_t month_index, std::int64_t day);
  // A text read with a date format; an error when the text does not fit the
  // format or names no existing day. The year is taken as written.
  static Result<CalendarDate> Read(const FieldFormat& format, std::string_view text);

  std::int32_t year() const { return fields_.year; }
  std::int32_t month_index() const { return fields_.month_index; }
  std::int32_t day() const { return fields_.day; }
  std::int32_t day_number() const { return day_number_; }
  // 0 Sunday ... 6 Saturday.
  int week_day() const { return WeekDayOf(day_number_); }

  // Moves the date by whole years and months (the day is limited to the
  // length of the month reached), then by days. An error when the month
  // reached or the final day lies outside the calendar.
  Result<CalendarDate> AddPeriod(std::int32_t years, std::int32_t months, std::int32_t days) const;

  // The date written with a format: the fields without leading zeros, the
  // month from 1, the full year.
  std::string Write(const FieldFormat& format) const;

  friend bool operator==(const CalendarDate& a, const CalendarDate& b) {
    return a.day_number_ == b.day_number_;
  }

 private:
  CalendarFields fields_;
  std::int32_t day_number_ = 0;
};

}  // namespace zephyra::script
