/*
 * Connects the built-in commands to the engine. BuiltinCall reads its argument texts and has the
 * engine evaluate them as operand texts or numbers. It stores results by assigning to the variable
 * that an argument names, and it raises errors through the engine's services. RunBuiltinCommand
 * picks the handler for a statement kind; a kind without a handler here does nothing.
 */
#include <utility>

#include "script/builtins.h"
#include "script/script_engine.h"

namespace zephyra::script {

std::string_view ArgumentOf(const Statement& statement, std::size_t i) {
  return i < statement.arguments.size() ? std::string_view(statement.arguments[i]) : std::string_view();
}

std::string_view BuiltinCall::text(std::size_t i) const {
  return i < arguments_.size() ? std::string_view(arguments_[i]) : std::string_view();
}

// A missing argument reaches the engine as an empty text rather than raising an error.
std::string BuiltinCall::Operand(std::size_t i) { return engine_.OperandText(text(i)); }

// None when the evaluated operand is not a number, for example a text value; the caller decides
// which error to raise.
std::optional<double> BuiltinCall::Number(std::size_t i) {
  const Value value = engine_.OperandValue(text(i));
  if (!value.is_number()) return std::nullopt;
  return value.number;
}

// The argument is taken as the assignment target written by the script. With too few arguments it
// raises kMissingArgument and stores nothing; otherwise the result is whatever the engine's
// assignment returns.
bool BuiltinCall::Store(std::size_t i, std::string_view value) {
  if (i >= arguments_.size()) {
    Raise(ScriptError::kMissingArgument);
    return false;
  }
  return engine_.AssignText(arguments_[i], value);
}

void BuiltinCall::Raise(ScriptError error, std::vector<std::string> texts, bool terminate) {
  engine_.services().Raise(error, std::move(texts), terminate);
}

// creating_ is passed as the terminate flag, so the same error ends the run only while the call is
// creating an object.
void BuiltinCall::RaiseCreating(ScriptError error, std::vector<std::string> texts) {
  Raise(error, std::move(texts), creating_);
}

ScriptObject* BuiltinCall::FindObject(std::string_view name) { return engine_.FindObject(name); }

void RunBuiltinCommand(StatementKind kind, BuiltinCall& call) {
  switch (kind) {
    case StatementKind::kLen: Len(call); return;
    case StatementKind::kStrip: Strip(call); return;
    case StatementKind::kIndex: Index(call); return;
    case StatementKind::kExtract: Extract(call); return;
    case StatementKind::kSubstitute: Substitute(call); return;
    case StatementKind::kEval: Eval(call); return;
    case StatementKind::kMessageBox: MessageBox(call); return;
    case StatementKind::kShowWindow: ShowWindow(call); return;
    case StatementKind::kLoadCursor: LoadCursor(call); return;
    case StatementKind::kGetAppName: GetAppName(call); return;
    case StatementKind::kGetClientEnv: GetClientEnv(call); return;
    case StatementKind::kZPGetLanguage: ZPGetLanguage(call); return;
    case StatementKind::kZPOpenURL: ZPOpenURL(call); return;
    case StatementKind::kZPOpenBrowser: ZPOpenBrowser(call); return;
    default: return;  // the engine runs every other statement itself
  }
}

}  // namespace zephyra::script
