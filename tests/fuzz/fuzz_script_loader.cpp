// Arbitrary bytes as a script file through the module loader, and each of
// their lines through the statement compiler as ExecuteCommand uses it:
// nothing may crash or hang, every diagnostic names a line of the input, and
// no compiled text is longer than the logical-line limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/load_diagnostic.h"
#include "script/module_loader.h"
#include "script/source_lines.h"
#include "script/statement_compiler.h"

namespace {

using namespace zephyra::script;

void CheckDiagnostic(const LoadDiagnostic& diagnostic, std::size_t lines) {
  if (diagnostic.line > lines) __builtin_trap();
  if (diagnostic.line == 0 && diagnostic.code != LoadDiagnosticCode::kDuplicateFunction) __builtin_trap();
  if (DiagnosticText(diagnostic).find(std::to_string(diagnostic.number())) == std::string::npos) __builtin_trap();
}

void CheckStatement(const Statement& statement, std::size_t lines) {
  if (statement.line == 0 || statement.line > lines) __builtin_trap();
  if (statement.word.size() > kMaxLogicalLine) __builtin_trap();
  for (const std::string& argument : statement.arguments) {
    if (argument.size() > kMaxLogicalLine) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(bytes), size);
  const std::size_t lines = CountPhysicalLines(source);

  const CompileResult<std::vector<ScriptFunction>> functions = CompileModuleSource(source, "fuzz");
  if (!functions) {
    CheckDiagnostic(functions.diagnostic(), lines);
  } else {
    for (const ScriptFunction& function : functions.value()) {
      if (function.name.empty() || function.name.size() > kMaxNameLength) __builtin_trap();
      const std::vector<Statement>& statements = function.statements;
      for (std::size_t i = 0; i < statements.size(); ++i) {
        CheckStatement(statements[i], lines);
        const std::size_t partner = statements[i].partner;
        if (partner != kNoPartner && (partner >= statements.size() || statements[partner].partner != i)) {
          __builtin_trap();
        }
      }
    }
  }

  // Each line alone, as a statement text given at run time.
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = source.size();
    const CompileResult<Statement> statement = CompileStatement(source.substr(start, end - start), 1);
    if (statement) {
      CheckStatement(statement.value(), 1);
    } else {
      CheckDiagnostic(statement.diagnostic(), 1);
    }
    start = end + 1;
  }
  return 0;
}
