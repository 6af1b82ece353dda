/*
 * Checks CalendarDate, which keeps a day number where day 0 is 31 December 1899, together with the
 * year, month index and day fields that belong to it. Dates are built from fields, read from text
 * through a FieldFormat, written back with the same kind of format, and moved by AddPeriod. DateOf
 * and Written let each case be given as a plain D.M.Y text. The cases go through the 1582 switch
 * where ten days are dropped, year 1 as the earliest year, the last 32-bit day number and period
 * amounts at the edges of int32.
 */
#include "script/calendar_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace zephyra::script {
namespace {

// kMax and kMin are used as period amounts so AddPeriod must refuse them instead of wrapping
// round.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Takes a month from 1 to 12 and passes month - 1, since FromFields wants a zero-based month
// index; a failed date is reported in D.M.Y order and replaced by day 0 so the test can go on.
CalendarDate DateOf(int year, int month, int day) {
  auto date = CalendarDate::FromFields(year, month - 1, day);
  EXPECT_TRUE(date.ok()) << day << "." << month << "." << year;
  return date.ok() ? *date : CalendarDate();
}

std::string Written(const CalendarDate& date) { return date.Write(*FieldFormat::ForDate("%D.%M.%Y")); }

TEST(CalendarDate, KeepsItsFieldsWithItsDayNumber) {
  // 36954 is 5 March 2001: month_index 2 is March because months count from 0, and week days count
  // from 0.
  const CalendarDate date(36954);
  EXPECT_EQ(date.year(), 2001);
  EXPECT_EQ(date.month_index(), 2);
  EXPECT_EQ(date.day(), 5);
  EXPECT_EQ(date.week_day(), 1);  // a Monday
  EXPECT_EQ(CalendarDate().day_number(), 0);
  EXPECT_EQ(Written(CalendarDate()), "31.12.1899");
}

TEST(CalendarDate, ReadsTextsWithItsFormat) {
  struct Case {
    const char* format;
    const char* text;
    std::int32_t day_number;  // -1 for a text that names no day
  };
  // 1 March 2000 is day 36585, so 29 February is 36585 - 1; 1500 is divisible by 4 and so a Julian
  // leap year, one day before 1 March 1500 at -146028; 10 October 1582 lies in the dropped days 5
  // to 14 October; "3.5.2001" fails under %M/%D/%Y because its separators differ from the
  // format's.
  const Case kCases[] = {
      {"%D.%M.%Y", "29.2.2000", 36585 - 1},
      {"%D.%M.%Y", "29.2.1900", -1},      // 1900 is common
      {"%D.%M.%Y", "29.2.1500", -146028}, // a Julian leap year
      {"%D.%M.%Y", "31.4.2001", -1},
      {"%D.%M.%Y", "1.13.2001", -1},
      {"%D.%M.%Y", "0.1.2001", -1},
      {"%D.%M.%Y", "1.0.2001", -1},
      {"%D.%M.%Y", "1.1.0", -1},
      {"%D.%M.%Y", "10.10.1582", -1},     // one of the dropped days
      {"%D.%M.%Y", "01.01.1900", 1},
      {"%D.%M.%Y", "1.2", -1},
      {"%D.%M.%Y", "1.2.3.4", -1},
      {"%Y-%M-%D", "2001-03-05", 36954},
      {"%M/%D/%Y", "3/5/2001", 36954},
      {"%M/%D/%Y", "3.5.2001", -1},
  };
  for (const auto& c : kCases) {
    const auto date = CalendarDate::Read(*FieldFormat::ForDate(c.format), c.text);
    SCOPED_TRACE(testing::Message() << c.format << " " << c.text);
    // -1 marks a failed read, so no case here can expect 30 December 1899, whose day number is
    // also -1.
    if (c.day_number == -1) {
      EXPECT_FALSE(date.ok());
    } else {
      // ASSERT ends this test at the first failed read and prints the reason CalendarDate gives.
      ASSERT_TRUE(date.ok()) << date.reason();
      EXPECT_EQ(date->day_number(), c.day_number);
    }
  }
  // The year is taken as written: 01.02.03 is 1 February of year 3.
  const auto early = CalendarDate::Read(*FieldFormat::ForDate("%D.%M.%Y"), "01.02.03");
  ASSERT_TRUE(early.ok());
  EXPECT_EQ(early->year(), 3);
  EXPECT_EQ(early->month_index(), 1);
  EXPECT_EQ(early->day(), 1);
}

TEST(CalendarDate, WritesWithoutLeadingZerosAndTheFullYear) {
  EXPECT_EQ(Written(DateOf(1999, 12, 31)), "31.12.1999");
  EXPECT_EQ(Written(DateOf(2001, 3, 5)), "5.3.2001");
  EXPECT_EQ(Written(DateOf(3, 2, 1)), "1.2.3");
  EXPECT_EQ(DateOf(2001, 3, 5).Write(*FieldFormat::ForDate("%Y/%M/%D")), "2001/3/5");
  // kLastDayNumber cast to int32 is the largest date that can be held, so writing it shows the
  // widest year.
  EXPECT_EQ(Written(CalendarDate(static_cast<std::int32_t>(kLastDayNumber))), "11.7.5881510");
}

TEST(CalendarDate, AddPeriod) {
  struct Case {
    const char* from;  // %D.%M.%Y
    std::int32_t years;
    std::int32_t months;
    std::int32_t days;
    const char* to;  // empty when the period cannot be added
  };
  // Years and months are applied before days: 1.3.2001 plus one year and minus one month is
  // 1.2.2002, and minus one day then gives 31.1.2002. 10.9.1582 plus a month lands on the dropped
  // 10.10.1582 and fails instead of being moved. An empty "to" means the period must fail.
  const Case kCases[] = {
      {"31.1.2001", 0, 1, 0, "28.2.2001"},  // the day is limited to the month
      {"31.1.2004", 0, 1, 0, "29.2.2004"},
      {"29.2.2000", 1, 0, 0, "28.2.2001"},
      {"15.1.2001", 0, -13, 0, "15.12.1999"},
      {"15.3.2001", 0, -3, 0, "15.12.2000"},
      {"15.3.2001", 0, -14, 0, "15.1.2000"},
      {"15.3.2001", 0, -15, 0, "15.12.1999"},
      {"31.12.2001", 0, 25, 0, "31.1.2004"},
      {"1.1.2001", 0, 0, 365, "1.1.2002"},
      {"1.3.2001", 1, -1, -1, "31.1.2002"},  // years and months first, then days
      {"1.1.1900", 0, 0, -1, "31.12.1899"},
      {"1.1.1900", -1, 0, 0, "1.1.1899"},
      {"1.3.1850", 0, 0, 1, "2.3.1850"},
      {"4.10.1582", 0, 0, 1, "15.10.1582"},
      {"15.10.1582", 0, 0, -1, "4.10.1582"},
      {"1.1.1", 0, 0, 0, "1.1.1"},
      {"1.1.1", 0, 0, -1, ""},               // before year 1
      {"1.1.1", 0, -1, 0, ""},
      {"1.1.2", -1, 0, 0, "1.1.1"},
      {"10.9.1582", 0, 1, 0, ""},             // a dropped day
      {"11.7.5881510", 0, 0, 1, ""},          // past the last day number
      {"11.7.5881510", 0, 0, -1, "10.7.5881510"},
      {"1.1.2001", kMax, 0, 0, ""},
      {"1.1.2001", kMin, 0, 0, ""},
      {"1.1.2001", 0, kMax, 0, ""},
      {"1.1.2001", 0, kMin, 0, ""},
      {"1.1.2001", 0, 0, kMin, ""},
      {"1.1.2001", kMax, kMax, kMax, ""},
  };
  // The format is read once and used for every case.
  const auto format = *FieldFormat::ForDate("%D.%M.%Y");
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.from << " + (" << c.years << ", " << c.months << ", " << c.days << ")");
    const auto from = CalendarDate::Read(format, c.from);
    // Every "from" text names a real day, so a failed read here points at Read and not at
    // AddPeriod.
    ASSERT_TRUE(from.ok());
    const auto moved = from->AddPeriod(c.years, c.months, c.days);
    if (std::string(c.to).empty()) {
      EXPECT_FALSE(moved.ok());
    } else {
      ASSERT_TRUE(moved.ok()) << moved.reason();
      EXPECT_EQ(Written(*moved), c.to);
    }
  }
}

}  // namespace
}  // namespace zephyra::script
