// len, strip, index, extract, substitute and eval.
#include <cmath>
#include <string>

#include "script/builtins.h"
#include "script/script_engine.h"

namespace zephyra::script {

// len TEXT, $result: the number of bytes.
void Len(BuiltinCall& call) { call.Store(1, std::to_string(call.Operand(0).size())); }

// strip TEXT, $result: without leading and trailing spaces (tabs stay).
void Strip(BuiltinCall& call) {
  const std::string text = call.Operand(0);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    call.Store(1, "");
    return;
  }
  call.Store(1, std::string_view(text).substr(first, text.find_last_not_of(' ') - first + 1));
}

// index TEXT, SEARCH, $result [, START]: the 1-based position of SEARCH at or
// after START, or -1.
void Index(BuiltinCall& call) {
  const std::string text = call.Operand(0);
  const std::string search = call.Operand(1);
  double start = 1;
  if (call.count() > 3) {
    const std::optional<double> number = call.Number(3);
    if (!number) {
      call.Raise(ScriptError::kNumberExpected);
      return;
    }
    start = std::trunc(*number);
    if (start < 1) {
      call.Raise(ScriptError::kIndexStart, {call.Operand(3)});
      return;
    }
  }
  std::size_t found = std::string::npos;
  if (start - 1 <= static_cast<double>(text.size())) found = text.find(search, static_cast<std::size_t>(start) - 1);
  call.Store(2, found == std::string::npos ? std::string("-1") : std::to_string(found + 1));
}

// extract START, LENGTH, TEXT, $result: LENGTH bytes from START (1-based), or
// ending at the -START-th byte from the end; LENGTH "*" is the whole length.
void Extract(BuiltinCall& call) {
  const std::string text = call.Operand(2);
  const Value start_value = call.engine().OperandValue(call.text(0));
  const std::string length_text = call.Operand(1);
  const Value length_value = call.engine().OperandValue(call.text(1));
  if (start_value.kind != ValueKind::kInteger || start_value.number == 0 ||
      (length_text != "*" && (length_value.kind != ValueKind::kInteger || length_value.number < 1))) {
    call.Raise(ScriptError::kBadExpression);
    return;
  }
  const double size = static_cast<double>(text.size());
  const double length = length_text == "*" ? size : length_value.number;
  const double start = start_value.number;
  if (std::fabs(start) > size) {
    call.Store(3, "");
    return;
  }
  if (start > 0) {
    const auto from = static_cast<std::size_t>(start) - 1;
    call.Store(3, std::string_view(text).substr(from, static_cast<std::size_t>(std::min(length, size))));
    return;
  }
  // From the end: the bytes that end at the |start|-th byte from the end.
  const auto end = static_cast<std::size_t>(size + start + 1);
  const std::size_t from = length >= static_cast<double>(end) ? 0 : end - static_cast<std::size_t>(length);
  call.Store(3, std::string_view(text).substr(from, end - from));
}

// substitute TEXT, SEARCH, REPLACEMENT, COUNT, $result: at most COUNT ("*":
// all) occurrences replaced from the left; inserted text is never searched.
void Substitute(BuiltinCall& call) {
  const std::string text = call.Operand(0);
  const std::string search = call.Operand(1);
  const std::string replacement = call.Operand(2);
  double limit = -1;  // no limit
  if (call.Operand(3) != "*") {
    const std::optional<double> number = call.Number(3);
    if (!number) {
      call.Raise(ScriptError::kNumberExpected);
      return;
    }
    limit = std::max(0.0, std::trunc(*number));
  }
  std::string result;
  std::size_t from = 0;
  double replaced = 0;
  while (!search.empty() && (limit < 0 || replaced < limit)) {
    const std::size_t found = text.find(search, from);
    if (found == std::string::npos) break;
    result.append(text, from, found - from);
    result += replacement;
    if (result.size() > kMaxValueSize) {
      call.Raise(ScriptError::kBadExpression);
      return;
    }
    from = found + search.size();
    ++replaced;
  }
  result.append(text, from, std::string::npos);
  call.Store(4, result);
}

// eval TEXT, $result: the text's value as an expression, assigned as `let`.
void Eval(BuiltinCall& call) {
  const std::string expression = call.Operand(0);
  const std::string_view target = call.text(1);
  if (target.empty() || target[0] != '$') {
    call.Raise(ScriptError::kDollarExpected);
    return;
  }
  call.engine().AssignExpression(target, "=", expression);
}

}  // namespace zephyra::script
