// The statement compiler: one statement line into a Statement. The module
// loader runs it on every line of a function body; ExecuteCommand runs it at
// run time on a text.
#pragma once

#include <cstddef>
#include <string_view>

#include "script/load_diagnostic.h"
#include "script/script_module.h"

namespace zephyra::script {

// A logical line (after continuation lines are joined) holds at most this
// many bytes; a longer one is kLineTooLong.
inline constexpr std::size_t kMaxLogicalLine = 1024;

// Compiles one statement line; `line` is the physical line number the
// statement and its diagnostics name. Leading blanks are skipped. The checks
// that need the statements around it (the '{' after if/elseif/else/while, the
// `if` before `else`, brace depth) belong to the function body and are made
// by the module loader, not here.
CompileResult<Statement> CompileStatement(std::string_view text, std::size_t line);

}  // namespace zephyra::script
