/*
 * Expands a printf-like pattern with a span of variant arguments and never reads past the span.
 * FormatText walks the pattern once and copies plain bytes; for each '%' it reads an optional '0',
 * a width and one conversion. s and c turn any argument into text, while the number conversions
 * read a long long and treat any other kind as 0. Padded then fills to the width with spaces, or
 * with zeros placed after any minus sign.
 */
#include "base/text_format.h"

#include <cstdio>

namespace zephyra {
namespace {

long long AsNumber(const FormatArg& arg) {
  if (const auto* n = std::get_if<long long>(&arg)) return *n;
  return 0;
}

std::string AsText(const FormatArg& arg) {
  if (const auto* s = std::get_if<std::string_view>(&arg)) return std::string(*s);
  if (const auto* c = std::get_if<char>(&arg)) return std::string(1, *c);
  // A number given to %s prints in decimal: 42 gives "42".
  return std::to_string(std::get<long long>(arg));
}

std::string Padded(std::string digits, bool zero, std::size_t width) {
  if (digits.size() >= width) return digits;
  const std::size_t fill = width - digits.size();
  if (!zero) return std::string(fill, ' ').append(digits);
  const bool negative = !digits.empty() && digits[0] == '-';
  std::string out(negative ? "-" : "");
  out.append(fill, '0');
  // With zero fill the sign stays in front, so "-5" at width 4 gives "-005".
  out.append(digits, negative ? 1 : 0);
  return out;
}

}  // namespace

std::string FormatText(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  std::size_t next_arg = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out.push_back(pattern[i]);
      continue;
    }
    std::size_t j = i + 1;
    bool zero = false;
    if (j < pattern.size() && pattern[j] == '0') {
      zero = true;
      ++j;
    }
    std::size_t width = 0;
    // Digits are taken only while the width is below 1000, which bounds the padding.
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 1000) {
      width = width * 10 + static_cast<std::size_t>(pattern[j] - '0');
      ++j;
    }
    // A pattern that ends inside a conversion, such as "50%" or "%05", is copied as written from
    // the '%' on.
    if (j >= pattern.size()) {
      out.append(pattern.substr(i));
      break;
    }
    const char conversion = pattern[j];
    i = j;
    if (conversion == '%') {
      out.push_back('%');
      continue;
    }
    // An unknown conversion is copied with its '%' but without its flag or width: "%5q" gives
    // "%q".
    if (std::string_view("scdiuxX").find(conversion) == std::string_view::npos) {
      out.push_back('%');
      out.push_back(conversion);
      continue;
    }
    // A conversion with no argument left prints nothing.
    if (next_arg >= args.size()) continue;
    const FormatArg& arg = args[next_arg++];
    switch (conversion) {
      case 's':
      case 'c':
        // Zero fill never applies to text, so "%05s" pads with spaces.
        out.append(Padded(AsText(arg), false, width));
        break;
      case 'd':
      case 'i':
        out.append(Padded(std::to_string(AsNumber(arg)), zero, width));
        break;
      case 'u':
        // A negative number under %u prints as its unsigned long long value.
        out.append(Padded(std::to_string(static_cast<unsigned long long>(AsNumber(arg))), zero, width));
        break;
      case 'x':
      case 'X': {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, conversion == 'x' ? "%llx" : "%llX",
                      static_cast<unsigned long long>(AsNumber(arg)));
        out.append(Padded(buffer, zero, width));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

}  // namespace zephyra
