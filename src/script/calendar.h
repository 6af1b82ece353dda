// The calendar of script dates: day numbers count from 31 December 1899 (day
// 0; 1 January 1900 is day 1, earlier days are negative). Dates before
// 15 October 1582 are Julian, later ones Gregorian, and 4 October 1582 is
// followed directly by 15 October 1582. Months are indexed from 0 (January)
// to 11 (December). All arithmetic is done in 64 bits, so that no year,
// month or day a script gives can overflow it; a date is usable only when
// its day number fits the 32-bit range the scripts see.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zephyra::script {

// The first usable day: 1 January of year 1.
inline constexpr std::int64_t kFirstDayNumber = -693596;
// The last usable day: the largest 32-bit day number (11 July 5881510).
inline constexpr std::int64_t kLastDayNumber = std::numeric_limits<std::int32_t>::max();

struct CalendarFields {
  std::int32_t year = 1;
  std::int32_t month_index = 0;  // 0 January ... 11 December
  std::int32_t day = 1;
};

bool IsLeapYear(std::int64_t year);
// The length of a month (0 to 11) in a year; 0 for a month index outside that range.
int MonthLength(std::int64_t year, std::int64_t month_index);

// The day number of a date, or none when the date does not exist: a year
// below 1, a month index outside 0 to 11, a day outside its month, one of
// the ten days dropped in October 1582, or a day past kLastDayNumber.
std::optional<std::int32_t> DayNumberOf(std::int64_t year, std::int64_t month_index, std::int64_t day);

// The date of a day number from kFirstDayNumber to kLastDayNumber.
CalendarFields DateOfDayNumber(std::int32_t day_number);

// 0 Sunday, 1 Monday ... 6 Saturday, for a day number from kFirstDayNumber on.
int WeekDayOf(std::int32_t day_number);

}  // namespace zephyra::script
