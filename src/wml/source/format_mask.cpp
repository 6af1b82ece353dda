/*
 * Interprets a WML input format by parsing the format string again on each query. The string
 * splits into fixed positions, where an escaped literal takes one position, and an optional open
 * end of "*f" or "nf". FormatCodeAt, FormatLiteralAt and FormatLimits report what governs one
 * position of the typed text. ValueFitsFormat checks a whole value's length and literals.
 * AcceptFormatChar checks one typed character against a code letter and may change its case.
 */
#include "wml/source/format_mask.h"

#include <cstdlib>
#include <vector>

namespace zephyra::wml {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One format position: a code letter or an escaped literal.
struct Position {
  char code;
  std::optional<char> literal;
};

// A format split into its fixed positions and its optional open end: "*f"
// (any number of f) or "nf" (n more of f).
struct ParsedFormat {
  std::vector<Position> positions;
  enum class Tail { kNone, kAny, kCount } tail = Tail::kNone;
  char tail_code = 0;
  long count = 0;
};

// For example, "NN\-*N" gives the positions N, N and a backslash with literal "-", followed by an
// open end of any number of N.
ParsedFormat Parse(std::string_view format) {
  ParsedFormat parsed;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Anything after the code letter of an open end is ignored.
    if (c == '*') {
      parsed.tail = ParsedFormat::Tail::kAny;
      parsed.tail_code = i + 1 < format.size() ? format[i + 1] : 0;
      break;
    }
    if (IsDigit(c)) {
      long n = 0;
      while (i < format.size() && IsDigit(format[i])) {
        // Digits keep being consumed after the limit, but the count stops growing; "12N" gives a
        // count of 12.
        if (n < kUnlimitedLength) n = n * 10 + (format[i] - '0');
        ++i;
      }
      parsed.tail = ParsedFormat::Tail::kCount;
      parsed.count = n < kUnlimitedLength ? n : kUnlimitedLength;
      // With no letter after the digits the code is 0, and AcceptFormatChar refuses that code.
      parsed.tail_code = i < format.size() ? format[i] : 0;
      break;
    }
    if (c == '\\') {
      parsed.positions.push_back({'\\', i + 1 < format.size() ? std::optional<char>(format[i + 1])
                                                               : std::optional<char>('\0')});
      i += 2;
      continue;
    }
    parsed.positions.push_back({c, std::nullopt});
    ++i;
  }
  return parsed;
}

char CodeAt(const ParsedFormat& parsed, long position) {
  if (position < 0) return 0;
  const auto index = static_cast<std::size_t>(position);
  if (index < parsed.positions.size()) return parsed.positions[index].code;
  // Past the fixed positions the open end's code applies with no bound from the count;
  // FormatLimits supplies that bound.
  return parsed.tail == ParsedFormat::Tail::kNone ? 0 : parsed.tail_code;
}

std::optional<char> LiteralAt(const ParsedFormat& parsed, long position) {
  if (position < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(position);
  return index < parsed.positions.size() ? parsed.positions[index].literal : std::nullopt;
}

long FixedCount(const ParsedFormat& parsed) { return static_cast<long>(parsed.positions.size()); }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Beyond ASCII, three single-byte letters are raised as well, while ToLower changes ASCII letters
// only.
void ToUpper(char& c) {
  if (IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
  if (c == '\xE4') c = '\xC4';
  if (c == '\xF6') c = '\xD6';
  if (c == '\xFC') c = '\xDC';
}

void ToLower(char& c) {
  if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

char FormatCodeAt(const InputMask& mask, long position) {
  // Without a format, every position takes any character.
  if (!mask.format) return 'M';
  return CodeAt(Parse(*mask.format), position);
}

std::optional<char> FormatLiteralAt(const InputMask& mask, long position) {
  if (!mask.format) return std::nullopt;
  return LiteralAt(Parse(*mask.format), position);
}

FormatLimitsResult FormatLimits(const InputMask& mask, long position) {
  FormatLimitsResult result;
  // A maxlength that strtol cannot read gives 0.
  if (mask.maxlength) result.max_length = std::strtol(mask.maxlength->c_str(), nullptr, 10);
  if (!mask.format) {
    result.code = 'M';
    result.previous_code = 'M';
    return result;
  }
  const ParsedFormat parsed = Parse(*mask.format);
  result.code = CodeAt(parsed, position);
  result.previous_code = position > 0 ? CodeAt(parsed, position - 1) : 0;
  result.literal = LiteralAt(parsed, position);
  // A count form fixes the length and overrides maxlength: "A2N" allows 1 + 2 = 3 characters.
  if (parsed.tail == ParsedFormat::Tail::kCount) {
    result.max_length = parsed.count + FixedCount(parsed);
  } else if (parsed.tail == ParsedFormat::Tail::kNone && position >= FixedCount(parsed)) {
    // With no open end, the limit at or past the last position is the position itself; for "NNN"
    // at position 3 it is 3.
    result.max_length = position;
  }
  return result;
}

bool ValueFitsFormat(const InputMask& mask, std::string_view value) {
  if (!mask.format) return true;
  const std::string& format = *mask.format;
  if (value.empty()) {
    // An empty value passes when emptyok begins with "t", or when the format is empty or starts
    // with "*".
    if (mask.emptyok && !mask.emptyok->empty() && (*mask.emptyok)[0] == 't') return true;
    if (format.empty() || format[0] == '*') return true;
  }
  const ParsedFormat parsed = Parse(format);
  const auto fixed = parsed.positions.size();
  bool literals_match = true;
  // Literals are compared only where the value and the fixed positions overlap.
  for (std::size_t i = 0; i < value.size() && i < fixed; ++i) {
    const auto& literal = parsed.positions[i].literal;
    if (literal && *literal != value[i]) literals_match = false;
  }
  if (value.size() >= fixed) {
    // Literals decide the result only for a format without an open end. "*f" accepts any longer
    // value, and "nf" accepts exactly n more characters. "NN\-NN" takes "12-34" but not "12/34" or
    // "12-3".
    switch (parsed.tail) {
      case ParsedFormat::Tail::kAny:
        return true;
      case ParsedFormat::Tail::kCount:
        return static_cast<long>(value.size()) == parsed.count + static_cast<long>(fixed);
      case ParsedFormat::Tail::kNone:
        return value.size() == fixed && literals_match;
    }
  }
  // The value ran out inside the fixed positions.
  return false;
}

bool AcceptFormatChar(char code, char& c) {
  switch (code) {
    case 'A':
      // A and a take any non-digit, punctuation included, and change its case; X and x take
      // anything.
      if (IsDigit(c)) return false;
      ToUpper(c);
      return true;
    case 'a':
      if (IsDigit(c)) return false;
      ToLower(c);
      return true;
    case 'N':
      return IsDigit(c);
    case 'X':
      ToUpper(c);
      return true;
    case 'x':
      ToLower(c);
      return true;
    case 'M':
    case 'm':
      return true;
    // Unknown codes, the backslash of a literal position and the 0 past a format's end accept no
    // character.
    default:
      return false;
  }
}

}  // namespace zephyra::wml
