// The script class Time: a time of day with its own display format, made by
// `new Time $t, FORMAT` holding the local time of the moment.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "script/date_time_context.h"
#include "script/formatted_object.h"
#include "script/time_of_day.h"

namespace zephyra::script {

class Time final : public FormattedObject {
 public:
  // The error of a missing or malformed format, and the format's reader.
  static constexpr ScriptError kFormatError = ScriptError::kBadTimeFormat;
  static std::optional<FieldFormat> ParseFormat(std::string_view text) { return FieldFormat::ForTime(text); }

  std::string_view class_name() const override { return "Time"; }
  bool CallMethod(std::string_view method, BuiltinCall& call) override;

  const TimeOfDay& time() const { return time_; }

 private:
  friend class FormattedObject;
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

  TimeOfDay time_;
};

}  // namespace zephyra::script
