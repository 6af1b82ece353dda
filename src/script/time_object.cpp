/*
 * Implements the script Time object, a time of day held in time_ and first taken from the
 * context's clock. CallMethod looks method names up in a fixed table and hands them to Dispatch.
 * SetFields and ReadText leave time_ untouched when TimeOfDay rejects the input, and report the
 * result through their return value.
 */
#include "script/time_object.h"

#include <array>
#include <utility>

#include "script/date_time_arguments.h"

namespace zephyra::script {

Time::Time(FieldFormat format, std::shared_ptr<const DateTimeContext> context)
    : FormattedObject(std::move(format), std::move(context)), time_(this->context().clock().time) {}

bool Time::CallMethod(std::string_view method, BuiltinCall& call) {
  using Method = void (Time::*)(BuiltinCall&);
  // The table is static, so it is built once and shared by every Time.
  static const std::array<std::pair<std::string_view, Method>, 8> kMethods = {{
      {"Now", &Time::Now},
      {"Set", &Time::Set},
      {"AddPeriod", &Time::AddPeriod},
      {"Diff", &Time::Diff},
      {"GetString", &Time::GetString},
      {"GetHour", &Time::GetHour},
      {"GetMinute", &Time::GetMinute},
      {"GetSecond", &Time::GetSecond},
  }};
  return Dispatch(*this, kMethods, method, call);
}

// Set HOUR, MINUTE, SECOND.
bool Time::SetFields(std::span<const std::int32_t, 3> fields) {
  auto time = TimeOfDay::FromFields(fields[0], fields[1], fields[2]);
  // time_ changes only when the three fields form a valid time.
  if (time) time_ = *time;
  return time.ok();
}

bool Time::ReadText(std::string_view text) {
  auto time = TimeOfDay::Read(format(), text);
  if (time) time_ = *time;
  return time.ok();
}

// Diff of a Time with anything else names the argument as an unknown object.
void Time::RaiseNotComparable(BuiltinCall& call) const {
  call.Raise(ScriptError::kUnknownObject, {std::string(call.text(0))});
}

void Time::Now(BuiltinCall&) { time_ = context().clock().time; }

// AddPeriod HOURS, MINUTES, SECONDS.
void Time::AddPeriod(BuiltinCall& call) {
  const auto period = ThreeIntegerArguments(call);
  // When ThreeIntegerArguments yields nothing, time_ stays as it was.
  if (period) time_ = time_.AddPeriod((*period)[0], (*period)[1], (*period)[2]);
}

// Each getter stores its one integer into the variable named by argument 0.
void Time::GetHour(BuiltinCall& call) { StoreInteger(call, 0, time_.hour()); }
void Time::GetMinute(BuiltinCall& call) { StoreInteger(call, 0, time_.minute()); }
void Time::GetSecond(BuiltinCall& call) { StoreInteger(call, 0, time_.second()); }

}  // namespace zephyra::script
