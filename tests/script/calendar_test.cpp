#include "script/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace zephyra::script {
namespace {

struct KnownDay {
  int year;
  int month;  // 1 to 12
  int day;
  std::int32_t number;
};

// Day numbers of dates whose place is known from the Julian and Gregorian
// calendars; the Gregorian ones agree with the proleptic ordinal of the
// date less that of 31 December 1899.
constexpr KnownDay kKnownDays[] = {
    {1899, 12, 31, 0},
    {1900, 1, 1, 1},
    {1900, 2, 28, 59},
    {1900, 3, 1, 60},  // 1900 is a common year
    {1999, 12, 31, 36524},
    {2000, 1, 1, 36525},
    {2000, 3, 1, 36585},  // 2000 is a leap year
    {2001, 3, 5, 36954},
    {1899, 12, 30, -1},
    {1600, 3, 1, -109512},
    {1582, 10, 15, -115859},  // first Gregorian day
    {1582, 10, 4, -115860},   // last Julian day
    {1582, 10, 1, -115863},
    {1500, 3, 1, -146027},
    {1, 1, 1, -693596},
    {1, 12, 31, -693232},
    {2, 1, 1, -693231},
    {5881510, 7, 11, 2147483647},
};

TEST(Calendar, DayNumbersOfKnownDatesBothWays) {
  for (const auto& known : kKnownDays) {
    SCOPED_TRACE(testing::Message() << known.day << "." << known.month << "." << known.year);
    EXPECT_EQ(DayNumberOf(known.year, known.month - 1, known.day), known.number);
    const CalendarFields fields = DateOfDayNumber(known.number);
    EXPECT_EQ(fields.year, known.year);
    EXPECT_EQ(fields.month_index, known.month - 1);
    EXPECT_EQ(fields.day, known.day);
  }
}

TEST(Calendar, EveryDayFromYearOneOnFollowsTheDayBefore) {
  // Walking the dates of the first three thousand years one by one checks
  // both directions against each other, the month lengths of both calendars
  // and the switch in 1582.
  int year = 1;
  int month_index = 0;
  int day = 1;
  for (std::int32_t number = static_cast<std::int32_t>(kFirstDayNumber); year <= 3000; ++number) {
    ASSERT_EQ(DayNumberOf(year, month_index, day), number) << day << "." << month_index + 1 << "." << year;
    const CalendarFields fields = DateOfDayNumber(number);
    ASSERT_EQ(fields.year, year) << number;
    ASSERT_EQ(fields.month_index, month_index) << number;
    ASSERT_EQ(fields.day, day) << number;
    if (year == 1582 && month_index == 9 && day == 4) {
      day = 15;
    } else if (++day > MonthLength(year, month_index)) {
      day = 1;
      if (++month_index == 12) {
        month_index = 0;
        ++year;
      }
    }
  }
}

TEST(Calendar, LeapYearsOfBothCalendars) {
  struct Case {
    int year;
    bool leap;
  };
  constexpr Case kCases[] = {
      {4, true},     {100, true},   {1500, true},  {1580, true},  {1581, false}, {1582, false},
      {1584, true},  {1600, true},  {1700, false}, {1800, false}, {1900, false}, {1996, true},
      {2000, true},  {2001, false}, {2100, false}, {2400, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(MonthLength(c.year, 1), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(MonthLength(2001, 3), 30);
  EXPECT_EQ(MonthLength(2001, 11), 31);
}

TEST(Calendar, DatesThatDoNotExist) {
  struct Case {
    std::int64_t year;
    std::int64_t month_index;
    std::int64_t day;
  };
  constexpr Case kCases[] = {
      {2001, 3, 31},   // 31 April
      {2001, 1, 29},   // 29 February of a common year
      {1900, 1, 29},   // 1900 is common in the Gregorian calendar
      {2001, 12, 1},   // month 13
      {2001, -1, 1},   // month 0
      {2001, 0, 0},    // day 0
      {2001, 0, -1},
      {2001, 0, 32},
      {0, 11, 31},     // year 0
      {-5, 0, 1},
      {1582, 9, 5},    // the ten days dropped in 1582
      {1582, 9, 14},
      {5881510, 6, 12},  // the day after the last 32-bit day number
      {5881511, 0, 1},
      {std::int64_t{1} << 40, 0, 1},
      {2001, std::int64_t{1} << 40, 1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DayNumberOf(c.year, c.month_index, c.day), std::nullopt)
        << c.day << "." << c.month_index + 1 << "." << c.year;
  }
  EXPECT_TRUE(DayNumberOf(1500, 1, 29));  // a Julian leap year
  EXPECT_TRUE(DayNumberOf(2000, 1, 29));
}

TEST(Calendar, WeekDays) {
  EXPECT_EQ(WeekDayOf(36525), 6);                     // 1 January 2000, Saturday
  EXPECT_EQ(WeekDayOf(0), 0);                         // 31 December 1899, Sunday
  EXPECT_EQ(WeekDayOf(1), 1);                         // 1 January 1900, Monday
  EXPECT_EQ(WeekDayOf(-115860), 4);                   // 4 October 1582, Thursday
  EXPECT_EQ(WeekDayOf(-115859), 5);                   // 15 October 1582, Friday
  EXPECT_EQ(WeekDayOf(static_cast<std::int32_t>(kFirstDayNumber)), 6);  // 1 January 1, Saturday
  EXPECT_EQ(WeekDayOf(static_cast<std::int32_t>(kLastDayNumber)), (WeekDayOf(36525) + (2147483647 - 36525) % 7) % 7);
}

}  // namespace
}  // namespace zephyra::script
