// printf-style formatting of the string table's message patterns with typed
// arguments, so that a pattern taken from a table can never read an argument
// of the wrong type or one that was not passed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zephyra {

// One argument: %s takes a text, %d a number, %c a single character.
// A text or character given for %d counts as 0; a number given for %s or %c
// is written in decimal.
using FormatArg = std::variant<std::string_view, long long, char>;

// Supports %s, %c, %d, %i, %u, %x, %X with an optional zero flag and width
// (e.g. "%%%02X"), and "%%". A conversion without a matching argument writes
// nothing.
std::string FormatText(std::string_view pattern, std::span<const FormatArg> args);

}  // namespace zephyra
