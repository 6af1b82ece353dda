/*
 * Implements the Date script class on top of FormattedObject. The object keeps a CalendarDate,
 * which the base class reaches through the overridden hooks count, set_count, SetFields, ReadText
 * and Write. CallMethod looks up the method name in a fixed table and hands it to Dispatch. The
 * Get methods store their result into the first argument.
 */
#include "script/date_object.h"

#include <array>
#include <utility>

#include "script/date_time_arguments.h"

namespace zephyra::script {

// context() is usable here because the FormattedObject base, which holds it, is built before
// date_; a new object starts at the clock's date.
Date::Date(FieldFormat format, std::shared_ptr<const DateTimeContext> context)
    : FormattedObject(std::move(format), std::move(context)), date_(this->context().clock().date) {}

bool Date::CallMethod(std::string_view method, BuiltinCall& call) {
  using Method = void (Date::*)(BuiltinCall&);
  static const std::array<std::pair<std::string_view, Method>, 11> kMethods = {{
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
  return Dispatch(*this, kMethods, method, call);
}

// Set YEAR, MONTH (1 to 12), DAY.
bool Date::SetFields(std::span<const std::int32_t, 3> fields) {
  // The month arrives from 1 to 12 and becomes an index. An impossible date, such as 29 February
  // in a year that is not a leap year, leaves date_ unchanged and reports false.
  auto date = CalendarDate::FromFields(fields[0], std::int64_t{fields[1]} - 1, fields[2]);
  if (date) date_ = *date;
  return date.ok();
}

bool Date::ReadText(std::string_view text) {
  auto date = CalendarDate::Read(format(), text);
  if (date) date_ = *date;
  return date.ok();
}

void Date::RaiseNotComparable(BuiltinCall& call) const { call.Raise(ScriptError::kDiffNotDate); }

// Any arguments are ignored.
void Date::Today(BuiltinCall&) { date_ = context().clock().date; }

// AddPeriod YEARS, MONTHS, DAYS.
void Date::AddPeriod(BuiltinCall& call) {
  const auto period = ThreeIntegerArguments(call);
  if (!period) return;
  auto moved = date_.AddPeriod((*period)[0], (*period)[1], (*period)[2]);
  // On failure the old date is kept after raising kImpossibleDate.
  if (!moved) {
    call.Raise(ScriptError::kImpossibleDate);
    return;
  }
  date_ = *moved;
}

void Date::GetDay(BuiltinCall& call) { StoreInteger(call, 0, date_.day()); }
void Date::GetMonth(BuiltinCall& call) { StoreInteger(call, 0, date_.month_index() + 1); }
void Date::GetYear(BuiltinCall& call) { StoreInteger(call, 0, date_.year()); }
void Date::GetWeekDay(BuiltinCall& call) { StoreInteger(call, 0, date_.week_day()); }
// The resource number is the base plus the index: Tuesday (2) reads text 8014 and March (index 2)
// reads text 8002.
void Date::GetWeekDayName(BuiltinCall& call) { StoreName(call, kWeekDayNameText + date_.week_day()); }
void Date::GetMonthName(BuiltinCall& call) { StoreName(call, kMonthNameText + date_.month_index()); }

void Date::StoreName(BuiltinCall& call, int text_number) const {
  // Without a resource_text function the stored name is empty; longer names are cut to
  // kMaxNameText bytes.
  std::string name = context().resource_text ? context().resource_text(text_number) : std::string();
  if (name.size() > kMaxNameText) name.resize(kMaxNameText);
  call.Store(0, name);
}

}  // namespace zephyra::script
