// Writes checked WML element records as binary WML: WBXML 1.1 with the WML 1.1
// tokens and a string table of variable names, in one of two forms.
#pragma once

#include <string>
#include <vector>

#include "wml/binary/binary_tokens.h"
#include "wml/source/compiler.h"
#include "wml/source/source_element.h"

namespace zephyra::wml {

// Appends the binary form of `records` (document order, as the compiler
// leaves them) to `out`. Always succeeds.
bool WriteBinaryDeck(const std::vector<SourceElement>& records, std::string& out,
                     BinaryForm form = BinaryForm::kPhone);

// Checks `source` with `compiler` (see WmlCompiler::CompileDeck) and appends
// the binary form of a valid deck to `binary`.
bool CompileToBinary(WmlCompiler& compiler, std::string_view source, std::size_t& line, std::string& binary,
                     BinaryForm form = BinaryForm::kPhone);

}  // namespace zephyra::wml
