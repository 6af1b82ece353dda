// The script class Time: a time of day with its own display format, made by
// `new Time $t, FORMAT` and used through its methods.
#pragma once

#include <memory>
#include <string_view>

#include "script/date_time_context.h"
#include "script/formatted_object.h"
#include "script/time_of_day.h"

namespace zephyra::script {

class Time final : public FormattedObject {
 public:
  // Builds a Time holding the current local time from `new`'s arguments (the
  // format); null after raising 1036, with termination, for a missing or
  // malformed format.
  static std::unique_ptr<ScriptObject> Create(BuiltinCall& call, std::shared_ptr<const DateTimeContext> context);

  std::string_view class_name() const override { return "Time"; }
  bool CallMethod(std::string_view method, BuiltinCall& call) override;

  const TimeOfDay& time() const { return time_; }

 private:
  Time(FieldFormat format, std::shared_ptr<const DateTimeContext> context);

  std::int32_t count() const override { return time_.seconds_since_midnight(); }
  // Whole days are dropped.
  void set_count(std::int32_t count) override { time_ = TimeOfDay::FromSeconds(count); }
  bool SetFields(std::span<const std::int32_t, 3> fields) override;
  bool ReadText(std::string_view text) override;
  std::string Write() const override { return time_.Write(format()); }
  void RaiseNotComparable(BuiltinCall& call) const override;

  void Now(BuiltinCall& call);
  void AddPeriod(BuiltinCall& call);
  void GetHour(BuiltinCall& call);
  void GetMinute(BuiltinCall& call);
  void GetSecond(BuiltinCall& call);

  std::shared_ptr<const DateTimeContext> context_;
  TimeOfDay time_;
};

}  // namespace zephyra::script
