// The script class Date: a calendar date with its own display format, made
// by `new Date $d, FORMAT` holding the local date of the moment.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "script/calendar_date.h"
#include "script/date_time_context.h"
#include "script/formatted_object.h"

namespace zephyra::script {

class Date final : public FormattedObject {
 public:
  // The error of a missing or malformed format, and the format's reader.
  static constexpr ScriptError kFormatError = ScriptError::kBadDateFormat;
  static std::optional<FieldFormat> ParseFormat(std::string_view text) { return FieldFormat::ForDate(text); }

  std::string_view class_name() const override { return "Date"; }
  bool CallMethod(std::string_view method, BuiltinCall& call) override;

  const CalendarDate& date() const { return date_; }

 private:
  friend class FormattedObject;
  Date(FieldFormat format, std::shared_ptr<const DateTimeContext> context);

  std::int32_t count() const override { return date_.day_number(); }
  void set_count(std::int32_t count) override { date_ = CalendarDate(count); }
  bool SetFields(std::span<const std::int32_t, 3> fields) override;
  bool ReadText(std::string_view text) override;
  std::string Write() const override { return date_.Write(format()); }
  void RaiseNotComparable(BuiltinCall& call) const override;

  void Today(BuiltinCall& call);
  void AddPeriod(BuiltinCall& call);
  void GetDay(BuiltinCall& call);
  void GetMonth(BuiltinCall& call);
  void GetYear(BuiltinCall& call);
  void GetWeekDay(BuiltinCall& call);
  void GetWeekDayName(BuiltinCall& call);
  void GetMonthName(BuiltinCall& call);
  void StoreName(BuiltinCall& call, int text_number) const;

  CalendarDate date_;
};

}  // namespace zephyra::script
