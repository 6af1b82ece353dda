#include "script/calendar.h"

#include <array>

namespace zephyra::script {
namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day numbers are counted internally from the day before 1 January of year 1;
// this is that count for 31 December 1899, and the count from which the
// Gregorian calendar holds (15 October 1582 before the ten dropped days).
constexpr std::int64_t kEpochOffset = 693597;
constexpr std::int64_t kGregorianStart = 577738;
constexpr std::int64_t kDroppedDays = 10;

// Beyond this year every day number is past kLastDayNumber; checking it first
// keeps the arithmetic below far from the 64-bit limits.
constexpr std::int64_t kYearLimit = 6'000'000;

bool InDroppedDays(std::int64_t year, std::int64_t month_index, std::int64_t day) {
  return year == 1582 && month_index == 9 && day > 4 && day < 15;
}

}  // namespace

bool IsLeapYear(std::int64_t year) {
  if (year % 4 != 0) return false;
  if (year < 1582) return true;
  return year % 100 != 0 || year % 400 == 0;
}

int MonthLength(std::int64_t year, std::int64_t month_index) {
  if (month_index < 0 || month_index > 11) return 0;
  if (month_index == 1 && IsLeapYear(year)) return 29;
  return kMonthLengths[static_cast<std::size_t>(month_index)];
}

std::optional<std::int32_t> DayNumberOf(std::int64_t year, std::int64_t month_index, std::int64_t day) {
  if (year < 1 || year > kYearLimit) return std::nullopt;
  if (day < 1 || day > MonthLength(year, month_index)) return std::nullopt;
  if (InDroppedDays(year, month_index, day)) return std::nullopt;

  const std::int64_t p = year - 1;
  std::int64_t n = year * 365 + p / 4 - p / 100 + p / 400;
  if (p < 1583) {
    n = n - 365 + (p / 100 - p / 400);
  } else {
    n -= 353;
  }
  for (std::int64_t m = 0; m < month_index; ++m) n += MonthLength(year, m);
  n += day;
  const std::int64_t number = n < kGregorianStart ? n - kEpochOffset : n - kEpochOffset - kDroppedDays;
  if (number < kFirstDayNumber || number > kLastDayNumber) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

CalendarFields DateOfDayNumber(std::int32_t day_number) {
  std::int64_t v = std::int64_t{day_number} + kEpochOffset;
  if (v >= kGregorianStart) v += kDroppedDays;
  std::int64_t y = v / 365;
  std::int64_t r = v % 365 - y / 4;
  if (y >= 1700) r += (y / 100 - y / 400) - 12;
  while (r < 1) {
    r += IsLeapYear(y) ? 366 : 365;
    --y;
  }
  const std::int64_t year = y + 1;
  std::int64_t month_index = 0;
  while (month_index < 11 && r > MonthLength(year, month_index)) {
    r -= MonthLength(year, month_index);
    ++month_index;
  }
  return CalendarFields{static_cast<std::int32_t>(year), static_cast<std::int32_t>(month_index),
                        static_cast<std::int32_t>(r)};
}

int WeekDayOf(std::int32_t day_number) {
  return static_cast<int>(((std::int64_t{day_number} + kEpochOffset) % 7 + 5) % 7);
}

}  // namespace zephyra::script
