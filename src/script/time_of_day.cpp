#include "script/time_of_day.h"

#include <array>

#include "base/text_format.h"

namespace zephyra::script {
namespace {

// The order in which times hand their fields to a format.
constexpr std::string_view kFieldOrder = "HMS";

}  // namespace

TimeOfDay TimeOfDay::FromSeconds(std::int64_t seconds) {
  std::int64_t within_day = seconds % kSecondsPerDay;
  if (within_day < 0) within_day += kSecondsPerDay;
  return TimeOfDay(static_cast<std::int32_t>(within_day));
}

Result<TimeOfDay> TimeOfDay::FromFields(std::int64_t hour, std::int64_t minute, std::int64_t second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    const FormatArg args[] = {static_cast<long long>(hour), static_cast<long long>(minute),
                              static_cast<long long>(second)};
    return Error(FormatText("no such time: hour %d, minute %d, second %d", args));
  }
  return TimeOfDay(static_cast<std::int32_t>(hour * 3600 + minute * 60 + second));
}

Result<TimeOfDay> TimeOfDay::Read(const FieldFormat& format, std::string_view text) {
  const auto fields = format.Read(text, kFieldOrder);
  if (!fields) return fields.error();
  return FromFields((*fields)[0], (*fields)[1], (*fields)[2]);
}

TimeOfDay TimeOfDay::AddPeriod(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) const {
  // Carrying seconds into minutes and minutes into hours, and dropping whole
  // days, is the same as adding the whole period in seconds modulo a day.
  // 64 bits hold any period of 32-bit fields.
  return FromSeconds(std::int64_t{seconds_} + std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 +
                     seconds);
}

std::string TimeOfDay::Write(const FieldFormat& format) const {
  const std::array<std::int32_t, 3> values = {hour(), minute(), second()};
  return format.Write(values, kFieldOrder, "%02d");
}

}  // namespace zephyra::script
