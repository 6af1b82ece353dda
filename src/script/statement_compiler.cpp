#include "script/statement_compiler.h"

namespace zephyra::script {

CompileResult<Statement> CompileStatement(std::string_view, std::size_t line) {
  return LoadDiagnostic{LoadDiagnosticCode::kMalformed, line, {}};
}

}  // namespace zephyra::script
