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
// (a double-quote character too) becomes that character, and a backslash at
// the very end is dropped.
std::string ReplaceEscapes(std::string_view text);

// Splits an argument list into its elements, or none when the list is
// malformed.
//
//   list    := [ element { ',' element } ]
//   element := blanks ( quoted blanks | plain )
//   quoted  := '"' { any but '"' } '"'          both quotes stay in the element
//   plain   := { quoted | any but ',' }          blanks outside quotes removed,
//                                                but the first one after a '$' kept
//
// Escapes are replaced first; a double-quote character written \" neither
// opens nor closes a quoted text. A comma at the start or the end, two commas
// in a row, an unclosed quoted text, or anything but blanks after the closing
// quote of a quoted element make the list malformed. An empty or blank text
// has no elements.
std::optional<std::vector<std::string>> SplitArgumentList(std::string_view text);

}  // namespace zephyra::script
