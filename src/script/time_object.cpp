#include "script/time_object.h"

#include <array>
#include <utility>

#include "script/date_time_arguments.h"

namespace zephyra::script {

std::unique_ptr<ScriptObject> Time::Create(BuiltinCall& call, std::shared_ptr<const DateTimeContext> context) {
  if (call.count() == 0) {
    call.Raise(ScriptError::kBadTimeFormat, {" "}, true);
    return nullptr;
  }
  std::string text = call.Operand(0);
  auto format = FieldFormat::ForTime(text);
  if (!format) {
    call.Raise(ScriptError::kBadTimeFormat, {std::move(text)}, true);
    return nullptr;
  }
  return std::unique_ptr<ScriptObject>(new Time(std::move(*format), std::move(context)));
}

Time::Time(FieldFormat format, std::shared_ptr<const DateTimeContext> context)
    : format_(std::move(format)), context_(std::move(context)), time_(context_->clock().time) {}

bool Time::CallMethod(std::string_view method, BuiltinCall& call) {
  using Method = void (Time::*)(BuiltinCall&);
  static constexpr std::array<std::pair<std::string_view, Method>, 8> kMethods = {{
      {"Now", &Time::Now},
      {"Set", &Time::Set},
      {"AddPeriod", &Time::AddPeriod},
      {"Diff", &Time::Diff},
      {"GetString", &Time::GetString},
      {"GetHour", &Time::GetHour},
      {"GetMinute", &Time::GetMinute},
      {"GetSecond", &Time::GetSecond},
  }};
  for (const auto& [name, run] : kMethods) {
    if (name == method) {
      (this->*run)(call);
      return true;
    }
  }
  return false;
}

// Now: the current local time.
void Time::Now(BuiltinCall&) { time_ = context_->clock().time; }

// Set OTHER_TIME | Set TEXT | Set HOUR, MINUTE, SECOND.
void Time::Set(BuiltinCall& call) {
  if (call.count() >= 3) {
    const auto fields = ThreeIntegerArguments(call);
    if (!fields) return;
    auto time = TimeOfDay::FromFields((*fields)[0], (*fields)[1], (*fields)[2]);
    if (!time) {
      call.Raise(ScriptError::kImpossibleDate);
      return;
    }
    time_ = *time;
    return;
  }
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  if (const Time* other = ObjectArgument<Time>(call, 0)) {
    time_ = TimeOfDay::FromSeconds(other->time_.seconds_since_midnight());
    return;
  }
  std::string text = call.Operand(0);
  auto time = TimeOfDay::Read(format_, text);
  if (!time) {
    call.Raise(ScriptError::kDateTextMismatch, {std::move(text), format_.text()});
    return;
  }
  time_ = *time;
}

// AddPeriod HOURS, MINUTES, SECONDS.
void Time::AddPeriod(BuiltinCall& call) {
  const auto period = ThreeIntegerArguments(call);
  if (!period) return;
  time_ = time_.AddPeriod((*period)[0], (*period)[1], (*period)[2]);
}

// Diff OTHER_TIME, $seconds: this time's seconds since midnight less the other's.
void Time::Diff(BuiltinCall& call) {
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  const Time* other = ObjectArgument<Time>(call, 0);
  if (other == nullptr) {
    call.Raise(ScriptError::kUnknownObject, {std::string(call.text(0))});
    return;
  }
  StoreInteger(call, 1, std::int64_t{time_.seconds_since_midnight()} - other->time_.seconds_since_midnight());
}

void Time::GetString(BuiltinCall& call) { call.Store(0, time_.Write(format_)); }
void Time::GetHour(BuiltinCall& call) { StoreInteger(call, 0, time_.hour()); }
void Time::GetMinute(BuiltinCall& call) { StoreInteger(call, 0, time_.minute()); }
void Time::GetSecond(BuiltinCall& call) { StoreInteger(call, 0, time_.second()); }

}  // namespace zephyra::script
