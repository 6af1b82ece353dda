#include "script/local_clock.h"

#include <ctime>

namespace zephyra::script {

LocalMoment ReadSystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  LocalMoment moment;
  if (localtime_r(&now, &local) == nullptr) return moment;
  // A leap second reads as the last second of its minute.
  moment.time = TimeOfDay::FromFields(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec)
                    .ToOptional()
                    .value_or(TimeOfDay());
  moment.date = CalendarDate::FromFields(std::int64_t{local.tm_year} + 1900, local.tm_mon, local.tm_mday)
                    .ToOptional()
                    .value_or(CalendarDate());
  return moment;
}

}  // namespace zephyra::script
