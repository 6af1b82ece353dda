// The script class Time: a time of day with its own display format, made by
// `new Time $t, FORMAT` and used through its methods.
#pragma once

#include <memory>
#include <string_view>

#include "script/date_time_context.h"
#include "script/field_format.h"
#include "script/script_object.h"
#include "script/time_of_day.h"

namespace zephyra::script {

class Time final : public ScriptObject {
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

  void Now(BuiltinCall& call);
  void Set(BuiltinCall& call);
  void AddPeriod(BuiltinCall& call);
  void Diff(BuiltinCall& call);
  void GetString(BuiltinCall& call);
  void GetHour(BuiltinCall& call);
  void GetMinute(BuiltinCall& call);
  void GetSecond(BuiltinCall& call);

  FieldFormat format_;
  std::shared_ptr<const DateTimeContext> context_;
  TimeOfDay time_;
};

}  // namespace zephyra::script
