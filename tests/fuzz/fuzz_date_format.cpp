// Date and time formats and the texts scripts read with them: nothing may
// crash, and whatever reads must write back to a text that reads the same.
//
// Layout of an input: the first line is the format, the second the text;
// the rest gives three periods (of four bytes each) to add to what was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_lines.h"
#include "script/calendar_date.h"
#include "script/field_format.h"
#include "script/time_of_day.h"

namespace {

std::int32_t NextNumber(std::string_view& rest) {
  std::int32_t value = 0;
  const std::size_t n = rest.size() < sizeof value ? rest.size() : sizeof value;
  std::memcpy(&value, rest.data(), n);
  rest.remove_prefix(n);
  return value;
}

// A written text reads back the same only when the separator cannot be part
// of a number.
bool SeparatorStandsApart(char separator) {
  return !(separator >= '0' && separator <= '9') && separator != '-' && separator != '+' && separator != ' ' &&
         separator != '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace zephyra::script;
  using zephyra::fuzz::NextLine;
  std::string_view rest(reinterpret_cast<const char*>(bytes), size);
  const std::string_view format_text = NextLine(rest);
  const std::string_view text = NextLine(rest);
  const std::int32_t a = NextNumber(rest);
  const std::int32_t b = NextNumber(rest);
  const std::int32_t c = NextNumber(rest);

  if (const auto format = FieldFormat::ForDate(format_text)) {
    if (format->text().size() != 8) __builtin_trap();
    if (const auto date = CalendarDate::Read(*format, text); date.ok()) {
      if (!(CalendarDate(date->day_number()) == *date) || CalendarDate(date->day_number()).day() != date->day()) {
        __builtin_trap();
      }
      if (SeparatorStandsApart(format->separator())) {
        const auto again = CalendarDate::Read(*format, date->Write(*format));
        if (!again.ok() || !(*again == *date)) __builtin_trap();
      }
      if (const auto moved = date->AddPeriod(a, b, c); moved.ok()) {
        if (moved->day_number() < kFirstDayNumber || moved->year() < 1) __builtin_trap();
      }
    }
  }
  if (const auto format = FieldFormat::ForTime(format_text)) {
    if (const auto time = TimeOfDay::Read(*format, text); time.ok()) {
      if (SeparatorStandsApart(format->separator())) {
        const auto again = TimeOfDay::Read(*format, time->Write(*format));
        if (!again.ok() || !(*again == *time)) __builtin_trap();
      }
      const TimeOfDay moved = time->AddPeriod(a, b, c);
      if (moved.seconds_since_midnight() < 0 || moved.seconds_since_midnight() >= kSecondsPerDay) __builtin_trap();
    }
  }
  return 0;
}
