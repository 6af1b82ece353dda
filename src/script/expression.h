// The expression language of `let`, of the conditions of `if`, `elseif` and
// `while`, and of `eval`. An expression is read left to right into a flat
// list of operands with the operator after each, and the list is then
// reduced level by level:
//
//   level 0  ^            level 4  == (also =)  !=
//   level 1  *  /  %      level 5  &&
//   level 2  +  -         level 6  ||
//   level 3  <  >  <=  >=
//
// every level from left to right.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "script/script_services.h"
#include "script/value.h"

namespace zephyra::script {

// Parentheses nest at most this deep in one expression; deeper nesting
// cannot be evaluated (a hostile text must not exhaust the stack).
inline constexpr std::size_t kMaxExpressionNesting = 100;

// Where an expression's variables come from.
class VariableReader {
 public:
  virtual ~VariableReader() = default;
  // The value of a variable operand as written ("$a", "$list:3"); raises
  // its own errors (1049) and yields the empty string for a missing one.
  virtual Value ReadVariable(std::string_view name) = 0;
};

// The value of `text`, or none when the expression cannot be evaluated
// (the caller raises 1033). Errors that let evaluation go on (1016, 1017)
// are raised on `services` here.
std::optional<Value> EvaluateExpression(std::string_view text, VariableReader& reader, ScriptServices& services);

// Applies one operator of the grammar ("+", "<=", ...) to two values, as
// `let +=` and `let -=` do; none when it cannot be applied.
enum class Operator : unsigned char {
  kNone, kPower, kMultiply, kDivide, kRemainder, kAdd, kSubtract,
  kLess, kGreater, kLessEqual, kGreaterEqual, kEqual, kNotEqual, kAnd, kOr,
};
std::optional<Value> ApplyOperator(const Value& left, Operator op, const Value& right, ScriptServices& services);

}  // namespace zephyra::script
