// What the script classes Date and Time take from outside: the clock that
// new objects, Today and Now read, and the host's text resource that holds
// the month and weekday names.
#pragma once

#include <functional>
#include <string>

#include "script/local_clock.h"

namespace zephyra::script {

// The text resource numbers of the names: January ... December, then
// Sunday ... Saturday.
inline constexpr int kMonthNameText = 8000;
inline constexpr int kWeekDayNameText = 8012;
// Longer names are cut to this many bytes.
inline constexpr std::size_t kMaxNameText = 128;

struct DateTimeContext {
  LocalClock clock = ReadSystemClock;
  // The text of a resource number; empty when the host has none.
  std::function<std::string(int number)> resource_text;
};

}  // namespace zephyra::script
