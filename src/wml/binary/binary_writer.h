// Writes checked WML element records as binary WML: WBXML 1.1 with the WML 1.1
// tokens, a string table of variable names with a one-byte length and
// one-byte offsets.
#pragma once

#include <string>
#include <vector>

#include "wml/source/compiler.h"
#include "wml/source/source_element.h"

namespace zephyra::wml {

// Appends the binary form of `records` (document order, as the compiler
// leaves them) to `out`. Always succeeds.
bool WriteBinaryDeck(const std::vector<SourceElement>& records, std::string& out);

// Checks `source` with `compiler` (see WmlCompiler::CompileDeck) and appends
// the binary form of a valid deck to `binary`.
bool CompileToBinary(WmlCompiler& compiler, std::string_view source, std::size_t& line, std::string& binary);

}  // namespace zephyra::wml
