/*
 * Tests TimeOfDay through building it from hour, minute and second fields and from a raw second
 * count, reading and writing text with a FieldFormat, and adding a period. Most checks go through
 * Write with an %H:%M:%S format, so a wrong time shows up as a text difference. Invalid fields or
 * text must give a result whose ok() is false.
 */
#include "script/time_of_day.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace zephyra::script {
namespace {

// The int32 extremes check that field validation rejects huge or very negative values and that
// period arithmetic still wraps them to a time of day.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Writes a time as zero-padded HH:MM:SS. The format literal is known to parse, so the result of
// ForTime is dereferenced without a check.
std::string Written(const TimeOfDay& time) { return time.Write(*FieldFormat::ForTime("%H:%M:%S")); }

TEST(TimeOfDay, FieldsInAndOutOfRange) {
  const auto time = TimeOfDay::FromFields(9, 5, 7);
  ASSERT_TRUE(time.ok());
  EXPECT_EQ(time->hour(), 9);
  EXPECT_EQ(time->minute(), 5);
  EXPECT_EQ(time->second(), 7);
  // 9:05:07 is 32400 + 300 + 7 = 32707 seconds after midnight.
  EXPECT_EQ(time->seconds_since_midnight(), 9 * 3600 + 5 * 60 + 7);
  // Both ends of the valid range are accepted: 23:59:59 and midnight.
  EXPECT_TRUE(TimeOfDay::FromFields(23, 59, 59).ok());
  EXPECT_TRUE(TimeOfDay::FromFields(0, 0, 0).ok());
  // Each triple goes one past a bound (24 h, 60 min, 60 s), one below zero, or to an int32
  // extreme, and every one must be refused.
  for (const auto& [h, m, s] : {std::array<std::int64_t, 3>{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0},
                                {0, -1, 0}, {0, 0, -1}, {kMax, 0, 0}, {0, 0, kMin}}) {
    EXPECT_FALSE(TimeOfDay::FromFields(h, m, s).ok()) << h << ":" << m << ":" << s;
  }
}

// Whole days are removed and negative counts wrap backwards, so -1 gives 23:59:59.
TEST(TimeOfDay, FromSecondsDropsWholeDays) {
  EXPECT_EQ(Written(TimeOfDay::FromSeconds(86400)), "00:00:00");
  // After the full day of 86400 s is dropped, 3661 = 3600 + 60 + 1 gives 01:01:01.
  EXPECT_EQ(Written(TimeOfDay::FromSeconds(86400 + 3661)), "01:01:01");
  EXPECT_EQ(Written(TimeOfDay::FromSeconds(3 * 86400 + 86399)), "23:59:59");
  EXPECT_EQ(Written(TimeOfDay::FromSeconds(-1)), "23:59:59");
}

// Reading accepts single-digit fields and writing pads them to two digits. The fields may appear
// in whatever order the format names them.
TEST(TimeOfDay, ReadsAndWritesWithItsFormat) {
  struct Case {
    const char* format;
    const char* text;
    const char* written;  // with the same format; empty when the text does not fit
  };
  // The text must match the format's separators exactly. A missing or extra separator, or digits
  // with no separator between them, are refused, and so is any field out of range.
  const Case kCases[] = {
      {"%H:%M:%S", "9:5:0", "09:05:00"},
      {"%H:%M:%S", "23:59:59", "23:59:59"},
      {"%H:%M:%S", "24:00:00", ""},
      {"%H:%M:%S", "12:60:00", ""},
      {"%H:%M:%S", "12:00:60", ""},
      {"%H:%M:%S", "-1:00:00", ""},
      {"%H:%M:%S", "12:00", ""},     // no second separator
      {"%H:%M:%S", "1:2:3:4", ""},
      {"%S.%M.%H", "7.5.9", "07.05.09"},
      {"%H:%M", "9:5", "09:05"},
      {"%H:%M", "9:5:0", ""},        // a second separator
      {"%H:%M", "930", ""},
      {"%M %H", "30 21", "30 21"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.text);
    const auto format = *FieldFormat::ForTime(c.format);
    const auto time = TimeOfDay::Read(format, c.text);
    // An empty expected string marks a case that must fail to read.
    if (std::string(c.written).empty()) {
      EXPECT_FALSE(time.ok());
    } else {
      // reason() is printed so that a failed read says why it failed.
      ASSERT_TRUE(time.ok()) << time.reason();
      EXPECT_EQ(time->Write(format), c.written);
    }
  }
  // A format without %S still reads, and the second is set to zero.
  const auto short_time = TimeOfDay::Read(*FieldFormat::ForTime("%H:%M"), "9:5");
  ASSERT_TRUE(short_time.ok());
  EXPECT_EQ(short_time->second(), 0);
}

// Adding a period wraps past midnight in both directions and discards whole days. The int32
// extremes check that summing the three parts does not overflow.
TEST(TimeOfDay, AddPeriodCarriesAndDropsWholeDays) {
  struct Case {
    const char* from;
    std::int32_t hours;
    std::int32_t minutes;
    std::int32_t seconds;
    const char* to;
  };
  // Mixed signs are summed as one offset: 12:00 + 1 h - 30 min + 90 s gives 12:31:30. Taking 49 h
  // from noon is two days and one hour back, which gives 11:00.
  const Case kCases[] = {
      {"00:00:00", 0, 0, -1, "23:59:59"},
      {"23:30:00", 1, 0, 0, "00:30:00"},
      {"10:59:59", 0, 0, 1, "11:00:00"},
      {"10:00:00", 0, 0, 3661, "11:01:01"},
      {"01:00:00", 0, -61, 0, "23:59:00"},
      {"12:00:00", 48, 0, 0, "12:00:00"},
      {"12:00:00", -49, 0, 0, "11:00:00"},
      {"12:00:00", 1, -30, 90, "12:31:30"},
      // 2147483647 h is 89478485 days and 7 h; 2147483647 min is 1491308 days,
      // 2 h and 7 min; 2147483647 s is 24855 days, 3 h, 14 min and 7 s.
      {"00:00:00", kMax, 0, 0, "07:00:00"},
      {"00:00:00", 0, kMax, 0, "02:07:00"},
      {"00:00:00", 0, 0, kMax, "03:14:07"},
      {"00:00:00", kMax, kMax, kMax, "12:21:07"},
      {"00:00:00", kMin, kMin, kMin, "10:37:52"},
  };
  const auto format = *FieldFormat::ForTime("%H:%M:%S");
  // The all-max row adds the remainders from the note: 7:00 + 2:07 + 3:14:07 = 12:21:07. Each
  // minimum is one unit further from zero, so the all-min row takes away 8:00, 2:08 and 3:14:08,
  // in all 13:22:08, which gives 10:37:52.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.from << " + (" << c.hours << ", " << c.minutes << ", " << c.seconds << ")");
    const auto from = TimeOfDay::Read(format, c.from);
    ASSERT_TRUE(from.ok());
    EXPECT_EQ(from->AddPeriod(c.hours, c.minutes, c.seconds).Write(format), c.to);
  }
}

}  // namespace
}  // namespace zephyra::script
