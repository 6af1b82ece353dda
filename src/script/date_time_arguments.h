// The arguments of Date and Time methods: numbers converted to 32-bit
// integers and results stored into variables, raising the script errors of
// missing or wrong arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "script/script_object.h"

namespace zephyra::script {

// Argument i as a decimal integer, truncated toward zero and held to the
// 32-bit range. None after raising 1041 (missing) or 1042 (no number).
std::optional<std::int32_t> IntegerArgument(BuiltinCall& call, std::size_t i);
// Arguments 0, 1 and 2 as integers; none after raising for the first that fails.
std::optional<std::array<std::int32_t, 3>> ThreeIntegerArguments(BuiltinCall& call);
// Stores a whole number into the result argument i, as the interpreter
// writes numbers (one beyond 32 bits as a real).
void StoreInteger(BuiltinCall& call, std::size_t i, std::int64_t value);

}  // namespace zephyra::script
