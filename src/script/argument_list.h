// The argument texts of a statement line: escape sequences and the splitting
// of an argument list at its commas.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::script {

// Replaces the escape sequences of a statement text: \n, \r and \t become
// line feed, carriage return and tab, a backslash before any other character
// becomes that character, and a backslash at the very end is dropped. An
// escaped double-quote character becomes kEscapedQuote, a byte that does not
// end a quoted text; RestoreQuotes turns it back.
std::string ReplaceEscapes(std::string_view text);
// The byte that stands for an escaped double-quote character while a list is
// split.
inline constexpr char kEscapedQuote = '\x01';
std::string RestoreQuotes(std::string text);

// Splits an argument list (escapes are replaced first) into its elements, or
// none when the list is malformed: a comma at the start or end, two commas in
// a row, an unclosed quoted text, or text after the closing quote of an
// element that begins with one. An empty or blank text has no elements.
std::optional<std::vector<std::string>> SplitArgumentList(std::string_view text);

}  // namespace zephyra::script
