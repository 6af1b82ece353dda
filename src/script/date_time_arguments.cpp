/*
 * Converts arguments of date and time methods to 32-bit integers and stores integer results back.
 * Missing or non-numeric arguments raise their script errors.
 */
#include "script/date_time_arguments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "script/value.h"

namespace zephyra::script {

std::optional<std::int32_t> IntegerArgument(BuiltinCall& call, std::size_t i) {
  if (i >= call.count()) {
    call.Raise(ScriptError::kMissingArgument);
    return std::nullopt;
  }
  const std::optional<double> number = call.Number(i);
  // NaN is refused here because it has no place in the clamp below.
  if (!number || std::isnan(*number)) {
    call.Raise(ScriptError::kNumberExpected);
    return std::nullopt;
  }
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // Truncation comes before clamping: 3.9 gives 3, -3.9 gives -3, and 1e12 gives 2147483647.
  return static_cast<std::int32_t>(std::clamp(std::trunc(*number), kLow, kHigh));
}

std::optional<std::array<std::int32_t, 3>> ThreeIntegerArguments(BuiltinCall& call) {
  std::array<std::int32_t, 3> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto value = IntegerArgument(call, i);
    // Stops at the first failing argument, so at most one error is raised.
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return values;
}

void StoreInteger(BuiltinCall& call, std::size_t i, std::int64_t value) {
  const auto number = static_cast<double>(value);
  call.Store(i, ValueText(FitsInteger(number) ? Value::Integer(number) : Value::Real(number)));
}

}  // namespace zephyra::script
