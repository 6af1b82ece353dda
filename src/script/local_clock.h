// The local date and time that new script dates and times start from, behind
// a replaceable clock so that tests can fix the moment.
#pragma once

#include <functional>

#include "script/calendar_date.h"
#include "script/time_of_day.h"

namespace zephyra::script {

struct LocalMoment {
  CalendarDate date;
  TimeOfDay time;
};

// Gives the current local date and time.
using LocalClock = std::function<LocalMoment()>;

// The system's clock in the local time zone.
LocalMoment ReadSystemClock();

}  // namespace zephyra::script
