#include "script/date_object.h"

#include <array>
#include <utility>

#include "script/date_time_arguments.h"

namespace zephyra::script {

std::unique_ptr<ScriptObject> Date::Create(BuiltinCall& call, std::shared_ptr<const DateTimeContext> context) {
  if (call.count() == 0) {
    call.Raise(ScriptError::kBadDateFormat, {" "}, true);
    return nullptr;
  }
  std::string text = call.Operand(0);
  auto format = FieldFormat::ForDate(text);
  if (!format) {
    call.Raise(ScriptError::kBadDateFormat, {std::move(text)}, true);
    return nullptr;
  }
  return std::unique_ptr<ScriptObject>(new Date(std::move(*format), std::move(context)));
}

Date::Date(FieldFormat format, std::shared_ptr<const DateTimeContext> context)
    : format_(std::move(format)), context_(std::move(context)), date_(context_->clock().date) {}

bool Date::CallMethod(std::string_view method, BuiltinCall& call) {
  using Method = void (Date::*)(BuiltinCall&);
  static constexpr std::array<std::pair<std::string_view, Method>, 11> kMethods = {{
      {"Today", &Date::Today},
      {"Set", &Date::Set},
      {"AddPeriod", &Date::AddPeriod},
      {"Diff", &Date::Diff},
      {"GetString", &Date::GetString},
      {"GetDay", &Date::GetDay},
      {"GetMonth", &Date::GetMonth},
      {"GetYear", &Date::GetYear},
      {"GetWeekDay", &Date::GetWeekDay},
      {"GetWeekDayName", &Date::GetWeekDayName},
      {"GetMonthName", &Date::GetMonthName},
  }};
  for (const auto& [name, run] : kMethods) {
    if (name == method) {
      (this->*run)(call);
      return true;
    }
  }
  return false;
}

// Today: the current local date.
void Date::Today(BuiltinCall&) { date_ = context_->clock().date; }

// Set OTHER_DATE | Set TEXT | Set YEAR, MONTH, DAY.
void Date::Set(BuiltinCall& call) {
  if (call.count() >= 3) {
    const auto fields = ThreeIntegerArguments(call);
    if (!fields) return;
    const auto [year, month, day] = *fields;
    auto date = CalendarDate::FromFields(year, std::int64_t{month} - 1, day);
    if (!date) {
      call.Raise(ScriptError::kImpossibleDate);
      return;
    }
    date_ = *date;
    return;
  }
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  if (const Date* other = ObjectArgument<Date>(call, 0)) {
    date_ = other->date_;
    return;
  }
  std::string text = call.Operand(0);
  auto date = CalendarDate::Read(format_, text);
  if (!date) {
    call.Raise(ScriptError::kDateTextMismatch, {std::move(text), format_.text()});
    return;
  }
  date_ = *date;
}

// AddPeriod YEARS, MONTHS, DAYS.
void Date::AddPeriod(BuiltinCall& call) {
  const auto period = ThreeIntegerArguments(call);
  if (!period) return;
  auto moved = date_.AddPeriod((*period)[0], (*period)[1], (*period)[2]);
  if (!moved) {
    call.Raise(ScriptError::kImpossibleDate);
    return;
  }
  date_ = *moved;
}

// Diff OTHER_DATE, $days: this date's day number less the other's.
void Date::Diff(BuiltinCall& call) {
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  const Date* other = ObjectArgument<Date>(call, 0);
  if (other == nullptr) {
    call.Raise(ScriptError::kDiffNotDate);
    return;
  }
  StoreInteger(call, 1, std::int64_t{date_.day_number()} - other->date_.day_number());
}

void Date::GetString(BuiltinCall& call) { call.Store(0, date_.Write(format_)); }
void Date::GetDay(BuiltinCall& call) { StoreInteger(call, 0, date_.day()); }
void Date::GetMonth(BuiltinCall& call) { StoreInteger(call, 0, date_.month_index() + 1); }
void Date::GetYear(BuiltinCall& call) { StoreInteger(call, 0, date_.year()); }
void Date::GetWeekDay(BuiltinCall& call) { StoreInteger(call, 0, date_.week_day()); }
void Date::GetWeekDayName(BuiltinCall& call) { StoreName(call, kWeekDayNameText + date_.week_day()); }
void Date::GetMonthName(BuiltinCall& call) { StoreName(call, kMonthNameText + date_.month_index()); }

void Date::StoreName(BuiltinCall& call, int text_number) const {
  std::string name = context_->resource_text ? context_->resource_text(text_number) : std::string();
  if (name.size() > kMaxNameText) name.resize(kMaxNameText);
  call.Store(0, name);
}

}  // namespace zephyra::script
