// The input format masks of WML `input` elements (`format`, `maxlength`,
// `emptyok`), which the text editors of the handsets apply while typing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra::wml {

// The mask attributes of one input field; none where the attribute is absent.
struct InputMask {
  std::optional<std::string> format;
  std::optional<std::string> maxlength;
  std::optional<std::string> emptyok;
};

// Maximum length of a field without `maxlength` or a count form.
inline constexpr long kUnlimitedLength = 2147483646;

// The format code governing `position`: "M" without a format, 0 past the end
// of a format, the backslash at an escaped literal's own position.
char FormatCodeAt(const InputMask& mask, long position);

// The literal fixed at `position` by an escaped literal, or none.
std::optional<char> FormatLiteralAt(const InputMask& mask, long position);

struct FormatLimitsResult {
  char code = 0;           // code at the position
  char previous_code = 0;  // code at the position before (0 at position 0)
  std::optional<char> literal;
  long max_length = kUnlimitedLength;
};
FormatLimitsResult FormatLimits(const InputMask& mask, long position);

// Whole-value check against the mask's positions and literals (the code
// letters are checked while typing, by AcceptFormatChar).
bool ValueFitsFormat(const InputMask& mask, std::string_view value);

// Whether `c` may be typed at a position of code `code`; may change its case.
bool AcceptFormatChar(char code, char& c);

}  // namespace zephyra::wml
