/*
 * Evaluates script expression texts into values. A Parser reads each operand with its sign and '!'
 * prefixes: a number, a quoted text, a variable read through the VariableReader, or a
 * parenthesised group evaluated recursively. The operands and the operators after them are
 * collected into a list. Reduce folds that list one precedence level at a time, tightest first and
 * left to right within a level. ApplyOperator works on texts when either side is a string and on
 * numbers otherwise, raising arithmetic errors through ScriptServices.
 */
#include "script/expression.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace zephyra::script {
namespace {

// The precedence level of each operator, tied to the enum's order.
constexpr std::array<int, 15> kLevels = {
    -1,           // kNone
    0,            // kPower
    1, 1, 1,      // kMultiply, kDivide, kRemainder
    2, 2,         // kAdd, kSubtract
    3, 3, 3, 3,   // kLess, kGreater, kLessEqual, kGreaterEqual
    4, 4,         // kEqual, kNotEqual
    5,            // kAnd
    6,            // kOr
};
// Must be one more than the highest level in kLevels, or Reduce would leave those operators
// unapplied.
constexpr int kLevelCount = 7;

int LevelOf(Operator op) { return kLevels[static_cast<std::size_t>(op)]; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that end a variable name.
bool EndsName(char c) {
  // A name ends only at these characters or at the end of the text, so an operator such as '<',
  // '!=' or '&&' after a variable needs a blank before it.
  switch (c) {
    case ' ': case '\t': case '+': case '-': case '*': case '/': case '^': case '=': case '(': case ')':
      return true;
    default:
      return false;
  }
}

// Truth values are the integers 1 and 0.
Value Truth(bool b) { return Value::Integer(b ? 1 : 0); }

// The comparisons, on texts (byte by byte) and on numbers alike; none for
// any other operator.
template <typename T>
std::optional<Value> Compare(const T& a, Operator op, const T& b) {
  switch (op) {
    case Operator::kLess: return Truth(a < b);
    case Operator::kGreater: return Truth(a > b);
    case Operator::kLessEqual: return Truth(a <= b);
    case Operator::kGreaterEqual: return Truth(a >= b);
    case Operator::kEqual: return Truth(a == b);
    case Operator::kNotEqual: return Truth(a != b);
    default: return std::nullopt;
  }
}

Value IntegerOrReal(double n) { return FitsInteger(n) ? Value::Integer(n) : Value::Real(n); }

std::optional<Value> ApplyToTexts(const Value& left, Operator op, const Value& right) {
  // Both sides are used as texts, so a number beside a string takes part in its written form.
  const std::string l = ValueText(left);
  const std::string r = ValueText(right);
  switch (op) {
    case Operator::kAdd:
    case Operator::kSubtract: {
      // A joined text longer than kMaxValueSize makes the operation fail rather than being cut.
      if (l.size() + r.size() > kMaxValueSize) return std::nullopt;
      std::string joined;
      joined.reserve(l.size() + r.size());
      // '-' puts the right text in front of the left one.
      joined += op == Operator::kAdd ? l : r;
      joined += op == Operator::kAdd ? r : l;
      return Value::String(std::move(joined));
    }
    // On texts, && and || test emptiness: any non-empty text is true.
    case Operator::kAnd: return Truth(!l.empty() && !r.empty());
    case Operator::kOr: return Truth(!l.empty() || !r.empty());
    default: return Compare(l, op, r);  // none for ^ * / % on a string
  }
}

std::optional<Value> ApplyToNumbers(const Value& left, Operator op, const Value& right, ScriptServices& services) {
  // Two integer operands give an integer while the result fits, otherwise a real; any real operand
  // makes the result real.
  const bool integers = left.kind == ValueKind::kInteger && right.kind == ValueKind::kInteger;
  const double a = left.number;
  const double b = right.number;
  switch (op) {
    case Operator::kAdd: return integers ? IntegerOrReal(a + b) : Value::Real(a + b);
    case Operator::kSubtract: return integers ? IntegerOrReal(a - b) : Value::Real(a - b);
    case Operator::kMultiply: return integers ? IntegerOrReal(a * b) : Value::Real(a * b);
    case Operator::kDivide:
      if (b == 0) {
        services.Raise(ScriptError::kDivisionByZero);
        // After raising, the left operand is the result, so evaluation goes on.
        return left;
      }
      // Integer division truncates toward zero: 7 / 2 gives 3 and -7 / 2 gives -3.
      return integers ? IntegerOrReal(std::trunc(a / b)) : Value::Real(a / b);
    case Operator::kRemainder:
      if (!integers) {
        services.Raise(ScriptError::kRealRemainder);
        return left;
      }
      if (b == 0) {
        services.Raise(ScriptError::kDivisionByZero);
        return left;
      }
      // fmod keeps the dividend's sign: -7 % 3 gives -1.
      return Value::Integer(std::fmod(a, b));
    case Operator::kPower: {
      const double p = std::pow(a, b);
      // 2 ^ 3 stays the integer 8, while 2 ^ -1 gives the real 0.5, as does a power too large for
      // FitsInteger.
      if (integers && b >= 0 && FitsInteger(p)) return Value::Integer(std::trunc(p));
      return Value::Real(p);
    }
    // On numbers, any nonzero value is true.
    case Operator::kAnd: return Truth(a != 0 && b != 0);
    case Operator::kOr: return Truth(a != 0 || b != 0);
    default: return Compare(a, op, b);
  }
}

// Each operand carries the operator written after it; the last item's op is kNone.
struct Item {
  Value value;
  Operator op = Operator::kNone;  // the operator after the operand
};

class Parser {
 public:
  Parser(VariableReader& reader, ScriptServices& services) : reader_(reader), services_(services) {}

  // expression := operand { operator operand }
  std::optional<Value> Expression(std::string_view text, std::size_t depth) {
    std::size_t pos = 0;
    // One or two operands, the common case, need no list.
    std::optional<Value> first = Operand(text, pos, depth);
    if (!first) return std::nullopt;
    const std::optional<Operator> first_op = OperatorAfter(text, pos);
    if (!first_op) return std::nullopt;
    // A lone operand is returned as it is, with no operator applied.
    if (*first_op == Operator::kNone) return first;
    std::optional<Value> second = Operand(text, pos, depth);
    if (!second) return std::nullopt;
    const std::optional<Operator> second_op = OperatorAfter(text, pos);
    if (!second_op) return std::nullopt;
    if (*second_op == Operator::kNone) return ApplyOperator(*first, *first_op, *second, services_);

    std::vector<Item> items;
    items.push_back(Item{std::move(*first), *first_op});
    items.push_back(Item{std::move(*second), *second_op});
    while (true) {
      std::optional<Value> operand = Operand(text, pos, depth);
      if (!operand) return std::nullopt;
      const std::optional<Operator> op = OperatorAfter(text, pos);
      if (!op) return std::nullopt;  // no operator where one belongs
      items.push_back(Item{std::move(*operand), *op});
      if (*op == Operator::kNone) break;
    }
    return Reduce(items);
  }

 private:
  // The operator after an operand: kNone at the end, none when something
  // else follows.
  static std::optional<Operator> OperatorAfter(std::string_view text, std::size_t& pos) {
    SkipBlanks(text, pos);
    if (pos >= text.size()) return Operator::kNone;
    const Operator op = ReadOperator(text, pos);
    if (op == Operator::kNone) return std::nullopt;
    return op;
  }

  static void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }

  // operator := ^ | * | / | % | + | - | < | > | <= | >= | == | = | != | && | ||
  static Operator ReadOperator(std::string_view text, std::size_t& pos) {
    // next is '\0' past the end, which matches no second operator character.
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    auto take = [&pos](std::size_t n, Operator op) {
      pos += n;
      return op;
    };
    switch (c) {
      case '^': return take(1, Operator::kPower);
      case '*': return take(1, Operator::kMultiply);
      case '/': return take(1, Operator::kDivide);
      case '%': return take(1, Operator::kRemainder);
      case '+': return take(1, Operator::kAdd);
      case '-': return take(1, Operator::kSubtract);
      case '<': return next == '=' ? take(2, Operator::kLessEqual) : take(1, Operator::kLess);
      case '>': return next == '=' ? take(2, Operator::kGreaterEqual) : take(1, Operator::kGreater);
      // '=' alone and '==' both mean equality. A lone '!', '&' or '|' returns kNone without moving
      // pos, which OperatorAfter reports as an error.
      case '=': return next == '=' ? take(2, Operator::kEqual) : take(1, Operator::kEqual);
      case '!': return next == '=' ? take(2, Operator::kNotEqual) : Operator::kNone;
      case '&': return next == '&' ? take(2, Operator::kAnd) : Operator::kNone;
      case '|': return next == '|' ? take(2, Operator::kOr) : Operator::kNone;
      default: return Operator::kNone;
    }
  }

  // operand := [sign] [!] ( number | "text" | $variable | ( expression ) )
  // (sign and ! in either order, each at most once)
  std::optional<Value> Operand(std::string_view text, std::size_t& pos, std::size_t depth) {
    int sign = 0;
    bool negate = false;
    bool sign_first = false;
    while (true) {
      SkipBlanks(text, pos);
      if (pos >= text.size()) return std::nullopt;
      const char c = text[pos];
      if (c == '+' || c == '-') {
        if (sign != 0) return std::nullopt;
        sign = c == '-' ? -1 : 1;
        // sign_first is true when the sign was written before any '!': -!$x sets it, while !-$x
        // does not.
        sign_first = !negate;
      } else if (c == '!') {
        if (negate) return std::nullopt;
        negate = true;
      } else {
        break;
      }
      ++pos;
    }
    std::optional<Value> value = Primary(text, pos, depth);
    if (!value) return std::nullopt;
    // The prefix nearer the operand applies first.
    if (sign_first) {
      if (negate) *value = Not(*value);
      // For example, -!0 first gives Not(0) = 1 and then -1, while !-5 first gives -5 and then 0.
      return Signed(std::move(*value), sign);
    }
    if (sign != 0) {
      value = Signed(std::move(*value), sign);
      if (!value) return std::nullopt;
    }
    if (negate) *value = Not(*value);
    return value;
  }

  static Value Not(const Value& value) {
    // A real stays real: !0.0 gives real 1 and any other real gives real 0. Integers and texts go
    // through IsTrue and give integer 1 or 0.
    if (value.kind == ValueKind::kReal) return Value::Real(value.number == 0 ? 1 : 0);
    return Truth(!IsTrue(value));
  }

  static std::optional<Value> Signed(Value value, int sign) {
    if (sign == 0) return value;
    // Any sign before a text, even '+', makes the operand invalid.
    if (value.kind == ValueKind::kString) return std::nullopt;
    if (sign > 0) return value;
    // Negation goes through IntegerOrReal because the negated integer may no longer fit.
    if (value.kind == ValueKind::kInteger) return IntegerOrReal(-value.number);
    return Value::Real(-value.number);
  }

  std::optional<Value> Primary(std::string_view text, std::size_t& pos, std::size_t depth) {
    const char c = text[pos];
    // A leading '.' also starts a number, so .5 is read as a real; signs were already taken by
    // Operand.
    if (IsDigit(c) || c == '.') return Number(text, pos);
    if (c == '"') {
      // A quoted text ends at the next '"'. No escapes are handled here, and the quotes are not
      // part of the value.
      const std::size_t close = text.find('"', pos + 1);
      if (close == std::string_view::npos) return std::nullopt;
      Value value = Value::String(std::string(text.substr(pos + 1, close - pos - 1)));
      pos = close + 1;
      return value;
    }
    if (c == '$') {
      const std::size_t start = pos;
      ++pos;
      while (pos < text.size() && !EndsName(text[pos])) ++pos;
      // The name passed to the reader includes its '$'.
      return reader_.ReadVariable(text.substr(start, pos - start));
    }
    if (c == '(') return Parenthesised(text, pos, depth);
    return std::nullopt;
  }

  // number := digits and '.', at most one '.', not a lone '.'
  static std::optional<Value> Number(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    int points = 0;
    while (pos < text.size() && (IsDigit(text[pos]) || text[pos] == '.')) {
      if (text[pos] == '.') ++points;
      ++pos;
    }
    const std::string_view digits = text.substr(start, pos - start);
    // A second '.' or a lone '.' is no number.
    if (points > 1 || digits == ".") return std::nullopt;
    double n = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), n, std::chars_format::fixed);
    if (parsed.ec != std::errc() && parsed.ec != std::errc::result_out_of_range) return std::nullopt;
    // Any '.' makes a real even when the value is whole, so 2.0 is real. A whole number too large
    // for FitsInteger also becomes real.
    if (points == 1) return Value::Real(n);
    return IntegerOrReal(n);
  }

  // ( expression ): the text to the matching ')' is evaluated by itself.
  std::optional<Value> Parenthesised(std::string_view text, std::size_t& pos, std::size_t depth) {
    std::size_t level = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = pos; i < text.size(); ++i) {
      const char c = text[i];
      // Quotes toggle a flag so that parentheses inside texts are not counted.
      if (c == '"') in_string = !in_string;
      if (in_string) continue;
      if (c == '(') {
        // deepest records the nesting of the whole group, so the limit is checked once at its
        // outer ')'.
        deepest = std::max(deepest, ++level);
      } else if (c == ')' && --level == 0) {
        // The whole nesting is known here, so a text nested too deeply is
        // refused before any of it is evaluated.
        if (depth + deepest > kMaxExpressionNesting) return std::nullopt;
        const std::string_view inner = text.substr(pos + 1, i - pos - 1);
        pos = i + 1;
        // The inner text is a separate expression, so (1 + 2) * 3 reduces to 3 before the '*' sees
        // it.
        return Expression(inner, depth + 1);
      }
    }
    return std::nullopt;  // unmatched '('
  }

  // Each pass folds every run of operators at one level into a single item and compacts the list
  // in place. For 1 + 2 * 3 - 4, level 1 turns [1+, 2*, 3-, 4] into [1+, 6-, 4], then level 2
  // folds 1 + 6 to 7 and 7 - 4 to 3.
  std::optional<Value> Reduce(std::vector<Item>& items) {
    for (int level = 0; level < kLevelCount && items.size() > 1; ++level) {
      std::size_t write = 0;
      for (std::size_t read = 0; read < items.size();) {
        Item current = std::move(items[read++]);
        // items[read] always exists inside this loop because the last item's kNone never matches a
        // level.
        while (LevelOf(current.op) == level) {
          std::optional<Value> result = ApplyOperator(current.value, current.op, items[read].value, services_);
          // An operator that fails, such as '*' on a text, makes the whole expression fail.
          if (!result) return std::nullopt;
          current.value = std::move(*result);
          current.op = items[read++].op;
        }
        items[write++] = std::move(current);
      }
      items.resize(write);
    }
    // After the last level exactly one item remains.
    return std::move(items.front().value);
  }

  VariableReader& reader_;
  ScriptServices& services_;
};

}  // namespace

std::optional<Value> ApplyOperator(const Value& left, Operator op, const Value& right, ScriptServices& services) {
  // A string on either side makes the operation textual, so 1 < "2" compares texts rather than
  // numbers.
  if (left.kind == ValueKind::kString || right.kind == ValueKind::kString) return ApplyToTexts(left, op, right);
  return ApplyToNumbers(left, op, right, services);
}

std::optional<Value> EvaluateExpression(std::string_view text, VariableReader& reader, ScriptServices& services) {
  // Texts over kMaxValueSize are refused before parsing; the top level starts at nesting depth 0.
  if (text.size() > kMaxValueSize) return std::nullopt;
  return Parser(reader, services).Expression(text, 0);
}

}  // namespace zephyra::script
