// The display formats of script dates and times: field codes and one
// separator, such as %D.%M.%Y, %Y-%M-%D, %H:%M:%S or %H:%M. A format governs
// both reading a text into fields and writing fields as a text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zephyra::script {

class FieldFormat {
 public:
  // A date format: 8 characters, %D, %M and %Y once each at positions 0, 3
  // and 6, and the same separator at positions 2 and 5. None otherwise.
  static std::optional<FieldFormat> ForDate(std::string_view text);
  // A time format: 8 characters with %H, %M and %S and one separator as for
  // a date, or 5 characters with %H and %M around a separator.
  static std::optional<FieldFormat> ForTime(std::string_view text);

  const std::string& text() const { return text_; }
  char separator() const { return text_[2]; }
  // The field letters in the order the format writes them ("DMY", "HM", ...).
  std::string_view letters() const { return letters_; }

  // Reads a text with the format: the fields are the pieces between the
  // separators, and the text must have exactly one separator fewer than the
  // format has fields. Each piece is read as a decimal integer from its
  // leading digits (after blanks and a sign; no digits read as 0). Gives the
  // values in the order of `order` (a letter the format lacks reads as 0);
  // an error when the separators do not fit or a number exceeds 32 bits.
  Result<std::array<std::int32_t, 3>> Read(std::string_view text, std::string_view order) const;

  // Writes `values`, given in the order of `order`, in the format's order
  // with its separator between them, each with the printf conversion
  // `conversion` ("%d" or "%02d").
  std::string Write(std::span<const std::int32_t, 3> values, std::string_view order,
                    std::string_view conversion) const;

 private:
  FieldFormat(std::string_view text, std::string_view letters) : text_(text), letters_(letters) {}
  static std::optional<FieldFormat> Parse(std::string_view text, std::string_view fields);

  std::string text_;
  std::string letters_;
};

}  // namespace zephyra::script
