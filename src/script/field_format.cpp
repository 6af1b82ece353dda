/*
 * Parses and applies the date and time display formats. Parse checks a format text against the
 * allowed field letters and records the letters in written order. Read splits a text at the
 * format's separator and reads each piece as a 32-bit integer into the slot its letter has in a
 * caller-given order. Write does the reverse: it takes the values from those slots and prints each
 * with one printf conversion. The separator is always the format's third character, so a format
 * must have passed Parse before it is used.
 */
#include "script/field_format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "base/text_format.h"

namespace zephyra::script {
namespace {

// The decimal integer at the start of a field; no digits read as 0, a value
// beyond 32 bits as none.
std::optional<std::int32_t> ReadNumber(std::string_view field) {
  // Leading blanks and tabs are skipped, and a field made only of them reads as 0, like an empty
  // one.
  const auto start = field.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  field.remove_prefix(start);
  bool negative = false;
  if (field.front() == '+' || field.front() == '-') {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  // Magnitudes are read as 64 bits so that -2147483648 is accepted too.
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), magnitude);
  // A piece with no digits, such as "ab" or a lone sign, reads as 0 rather than failing.
  if (error == std::errc::invalid_argument) return 0;
  if (error == std::errc::result_out_of_range) return std::nullopt;
  (void)end;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // The sign is applied before the range check, so "-2147483648" passes and "2147483648" gives
  // none.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<FieldFormat> FieldFormat::Parse(std::string_view text, std::string_view fields) {
  // Field codes at positions 0, 3 (and 6), separators between them.
  if (text.size() != fields.size() * 3 - 1) return std::nullopt;
  std::string letters;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (text[i * 3] != '%') return std::nullopt;
    const char letter = text[i * 3 + 1];
    // Each letter must be one of `fields` and may appear only once, so "%D.%D.%Y" is refused.
    if (fields.find(letter) == std::string_view::npos || letters.find(letter) != std::string::npos) {
      return std::nullopt;
    }
    letters += letter;
    // Every later separator must equal the first one, at position 2.
    if (i > 0 && text[i * 3 - 1] != text[2]) return std::nullopt;
  }
  return FieldFormat(text, letters);
}

std::optional<FieldFormat> FieldFormat::ForDate(std::string_view text) { return Parse(text, "DMY"); }

std::optional<FieldFormat> FieldFormat::ForTime(std::string_view text) {
  return Parse(text, text.size() == 5 ? "HM" : "HMS");
}

Result<std::array<std::int32_t, 3>> FieldFormat::Read(std::string_view text, std::string_view order) const {
  const auto misfit = [this](std::string_view why) {
    std::string reason(why);
    reason += " for the format ";
    reason += text_;
    return Error(std::move(reason));
  };
  const auto separators = static_cast<std::size_t>(std::count(text.begin(), text.end(), separator()));
  if (separators < letters_.size() - 1) return misfit("too few separators");
  if (separators > letters_.size() - 1) return misfit("too many separators");
  std::array<std::int32_t, 3> values{};
  for (const char letter : letters_) {
    // The piece ends at the next separator, or at the end of the text for the last field.
    const auto end = std::min(text.find(separator()), text.size());
    const auto value = ReadNumber(text.substr(0, end));
    if (!value) return misfit("a number beyond 32 bits");
    // With format %D.%M.%Y, text "24.12.2023" and order "YMD", D goes to slot 2, M to slot 1 and Y
    // to slot 0, giving {2023, 12, 24}. A slot that no letter fills stays 0.
    const auto slot = order.find(letter);
    if (slot < values.size()) values[slot] = *value;
    // Drops the piece and its separator, and min keeps the last field from stepping past the end.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return values;
}

std::string FieldFormat::Write(std::span<const std::int32_t, 3> values, std::string_view order,
                               std::string_view conversion) const {
  std::string out;
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    if (i > 0) out += separator();
    const auto slot = order.find(letters_[i]);
    // A letter missing from `order` is written as 0.
    const FormatArg arg = slot < values.size() ? static_cast<long long>(values[slot]) : 0LL;
    out += FormatText(conversion, std::span<const FormatArg>(&arg, 1));
  }
  return out;
}

}  // namespace zephyra::script
