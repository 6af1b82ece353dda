// Script values: every value is held as text, and its kind (integer, real or
// string) is decided where it is used. Integers are 32-bit; reals are written
// with six decimals and their trailing zeros removed, with '.' as the point
// whatever the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zephyra::script {

// No value may grow larger than this many bytes: a script that keeps
// doubling a text gets error 1033 instead of taking all memory.
inline constexpr std::size_t kMaxValueSize = std::size_t{16} * 1024 * 1024;

enum class ValueKind : std::uint8_t { kInteger, kReal, kString };

// The declared type of a variable, as `int`, `string` and `real` set it.
enum class DeclaredType : std::uint8_t { kNone = 0, kInteger = 1, kString = 2, kReal = 3 };

// An optional '-' and digits only, within -2147483648 .. 2147483647.
bool IsIntegerText(std::string_view text);
// An optional '-' and digits with exactly one '.', not at the start.
bool IsRealText(std::string_view text);
// The kind of an undeclared variable's text.
ValueKind KindOfText(std::string_view text);

// A value being computed: a number (integers are held exactly in `number`)
// or a text.
struct Value {
  ValueKind kind = ValueKind::kString;
  double number = 0;
  std::string text;

  static Value Integer(double n) { return {ValueKind::kInteger, n, {}}; }
  static Value Real(double n) { return {ValueKind::kReal, n, {}}; }
  static Value String(std::string s) { return {ValueKind::kString, 0, std::move(s)}; }

  bool is_number() const { return kind != ValueKind::kString; }
};

// The value of a text of the given kind: the leading number of the text for
// the numeric kinds (0 when there is none), the text itself for a string.
Value ValueOfText(std::string_view text, ValueKind kind);
// The kind of a variable with this declared type and text.
ValueKind KindOf(DeclaredType type, std::string_view text);

// "2.5", "3.0", "0.125", "-1.5"; six decimals at most.
std::string FormatReal(double number);
// The value written as text: integers in decimal, reals as FormatReal.
std::string ValueText(const Value& value);
// Appends the text of a value without copying a string value twice.
void AppendValueText(std::string& out, const Value& value);

// True for a non-zero number or a non-empty text (conditions, `!`, && and ||).
bool IsTrue(const Value& value);

// Whether a number fits the 32-bit integer range.
bool FitsInteger(double number);

}  // namespace zephyra::script
