/*
 * Converts between script value texts and computed values. The kind tests decide whether a text
 * reads as an integer or a real, ValueOfText turns a text of a given kind into a Value, and
 * FormatReal, AppendValueText and ValueText write values back as text. A declared type overrides
 * what the text looks like, so KindOf consults KindOfText only for undeclared variables.
 */
#include "script/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zephyra::script {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a text as the C library reads it with '.' as the
// point: optional blanks and sign, digits, one point and digits.
double LeadingNumber(std::string_view text) {
  // Only spaces and tabs count as blanks, and a '+' is skipped because from_chars accepts a '-'
  // but not a '+'; a text with no number after them, such as "abc", reads as 0.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double result = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto parsed = std::from_chars(first, last, result, std::chars_format::fixed);
  if (parsed.ec != std::errc()) return 0;
  return result;
}

}  // namespace

bool IsIntegerText(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty()) return false;
  for (const char c : digits) {
    if (!IsDigit(c)) return false;
  }
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  if (digits.size() < 10) return true;
  if (digits.size() > 10) return false;
  return digits <= (negative ? std::string_view("2147483648") : std::string_view("2147483647"));
}

bool IsRealText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  // A point must have a digit before it and may end the text: "-1.5" and "12." are reals, ".5" and
  // "1.2.3" are not, and "7" is left to the integer test.
  if (text.empty() || text[0] == '.') return false;
  int points = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return points == 1;
}

ValueKind KindOfText(std::string_view text) {
  if (IsIntegerText(text)) return ValueKind::kInteger;
  if (IsRealText(text)) return ValueKind::kReal;
  return ValueKind::kString;
}

ValueKind KindOf(DeclaredType type, std::string_view text) {
  switch (type) {
    case DeclaredType::kInteger: return ValueKind::kInteger;
    case DeclaredType::kReal: return ValueKind::kReal;
    case DeclaredType::kString: return ValueKind::kString;
    case DeclaredType::kNone: break;
  }
  return KindOfText(text);
}

Value ValueOfText(std::string_view text, ValueKind kind) {
  switch (kind) {
    case ValueKind::kInteger: {
      // The common case, a plain integer text, without the general reader.
      int n = 0;
      const auto parsed = std::from_chars(text.data(), text.data() + text.size(), n);
      if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size()) return Value::Integer(n);
      // Any other text falls back to its leading number cut toward zero: "12abc" gives 12, " 7"
      // gives 7, "3.9" gives 3, and "99999999999", outside the 32-bit range, gives 0.
      const double leading = std::trunc(LeadingNumber(text));
      return Value::Integer(FitsInteger(leading) ? leading : 0);
    }
    case ValueKind::kReal: return Value::Real(LeadingNumber(text));
    case ValueKind::kString: break;
  }
  return Value::String(std::string(text));
}

bool FitsInteger(double number) { return number >= -2147483648.0 && number <= 2147483647.0; }

std::string FormatReal(double number) {
  if (!std::isfinite(number)) return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf");
  char buffer[400];  // the widest double written with six decimals fits
  int size = std::snprintf(buffer, sizeof buffer, "%.6f", number);
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof buffer) return "0.0";
  // Keep at least one digit after the point.
  while (size > 2 && buffer[size - 1] == '0' && buffer[size - 2] != '.') --size;
  std::string text(buffer, static_cast<std::size_t>(size));
  // A tiny negative such as -0.0000001 prints "-0.000000", which trims to "-0.0".
  if (text == "-0.0") text = "0.0";
  return text;
}

void AppendValueText(std::string& out, const Value& value) {
  switch (value.kind) {
    case ValueKind::kInteger: {
      char buffer[16];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value.number));
      out.append(buffer, written.ptr);
      return;
    }
    case ValueKind::kReal: out += FormatReal(value.number); return;
    case ValueKind::kString: out += value.text; return;
  }
}

std::string ValueText(const Value& value) {
  if (value.kind == ValueKind::kString) return value.text;
  std::string out;
  AppendValueText(out, value);
  return out;
}

bool IsTrue(const Value& value) {
  // A string is true when non-empty, so the string "0" is true while the integer 0 is false.
  if (value.kind == ValueKind::kString) return !value.text.empty();
  return value.number != 0;
}

}  // namespace zephyra::script
