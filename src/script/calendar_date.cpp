/*
 * Builds and moves CalendarDate values. Every result passes through the day-number constructor,
 * which derives year, month and day from the number, so fields and number always agree. FromFields
 * and Read validate through DayNumberOf, and Read and Write exchange fields with a FieldFormat in
 * day, month, year order. AddPeriod moves by months first, then by days.
 */
#include "script/calendar_date.h"

#include <algorithm>
#include <array>

#include "base/text_format.h"

namespace zephyra::script {
namespace {

// The order in which dates hand their fields to a format.
constexpr std::string_view kFieldOrder = "DMY";

}  // namespace

CalendarDate::CalendarDate(std::int32_t day_number)
    : fields_(DateOfDayNumber(day_number)), day_number_(day_number) {}

Result<CalendarDate> CalendarDate::FromFields(std::int64_t year, std::int64_t month_index,
                                              std::int64_t day) {
  const auto number = DayNumberOf(year, month_index, day);
  if (!number) {
    // The error text shows the fields as given, with the month as its 0-based index.
    const FormatArg args[] = {static_cast<long long>(year), static_cast<long long>(month_index),
                              static_cast<long long>(day)};
    return Error(FormatText("no such date: year %d, month index %d, day %d", args));
  }
  return CalendarDate(*number);
}

Result<CalendarDate> CalendarDate::Read(const FieldFormat& format, std::string_view text) {
  const auto fields = format.Read(text, kFieldOrder);
  if (!fields) return fields.error();
  const auto [day, month, year] = *fields;
  // Read gives the month from 1 as written, so subtracting 1 makes the index; a written month 0 or
  // 13 becomes -1 or 12 and fails in FromFields.
  return FromFields(year, std::int64_t{month} - 1, day);
}

Result<CalendarDate> CalendarDate::AddPeriod(std::int32_t years, std::int32_t months,
                                             std::int32_t days) const {
  std::int64_t y = std::int64_t{year()} + years;
  std::int64_t m = std::int64_t{month_index()} + months;
  if (m >= 12) {
    y += m / 12;
    m %= 12;
  }
  // Negative months borrow whole years: from March (index 2), adding -5 months gives m = -3, so t
  // = 2, the year drops by one and m = 11 - 2 = 9, October of the previous year.
  if (m < 0) {
    std::int64_t t = -m - 1;
    y -= 1;
    if (t > 11) {
      y -= t / 12;
      t %= 12;
    }
    m = 11 - t;
  }
  // The day is limited to the reached month, so 31 January plus one month gives 28 or 29 February.
  const std::int64_t d = std::min<std::int64_t>(day(), MonthLength(y, m));
  auto moved = FromFields(y, m, d);
  if (!moved) return moved.error();
  // Days are added to the day number, so they cross months and years freely; the 64-bit sum is
  // range-checked before narrowing.
  const std::int64_t number = std::int64_t{moved->day_number()} + days;
  if (number < kFirstDayNumber || number > kLastDayNumber) {
    return Error("the day moved to lies outside the calendar");
  }
  return CalendarDate(static_cast<std::int32_t>(number));
}

std::string CalendarDate::Write(const FieldFormat& format) const {
  const std::array<std::int32_t, 3> values = {day(), month_index() + 1, year()};
  return format.Write(values, kFieldOrder, "%d");
}

}  // namespace zephyra::script
