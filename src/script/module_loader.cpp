#include "script/module_loader.h"

#include <utility>

#include "base/file_io.h"
#include "script/argument_list.h"
#include "script/source_lines.h"
#include "script/statement_compiler.h"

namespace zephyra::script {
namespace {

constexpr std::string_view kFunctionWord = "function";

// Whether a first word names the function keyword: it is compared with
// "function" over its own length, so "func" and "f" do too.
bool IsFunctionWord(std::string_view word) { return !word.empty() && kFunctionWord.starts_with(word); }

bool OpensBlock(const Statement& statement) { return statement.kind == StatementKind::kOpenBlock; }
bool NeedsBlock(const Statement& statement) {
  return statement.kind == StatementKind::kIf || statement.kind == StatementKind::kElseIf ||
         statement.kind == StatementKind::kElse || statement.kind == StatementKind::kWhile;
}

// Compiles a module's lines into its functions; every failure goes through a
// LoadDiagnostic that names its line.
class ModuleCompiler {
 public:
  ModuleCompiler(std::string_view source, std::string_view module_label)
      : lines_(source), module_label_(module_label) {}

  // module := { function }
  // function := header '{' { statement } '}'
  CompileResult<std::vector<ScriptFunction>> Compile() {
    for (;;) {
      CompileResult<std::optional<SourceLine>> next = lines_.Next();
      if (!next) return next.diagnostic();
      if (!next.value()) break;
      const SourceLine& line = *next.value();
      std::optional<LoadDiagnostic> failure = function_ ? BodyLine(line) : HeaderLine(line);
      if (failure) return std::move(*failure);
    }
    if (function_) functions_.push_back(std::move(*function_));  // a body left open at the end still counts
    return std::move(functions_);
  }

 private:
  // header := 'function' NAME [ '(' PARAM { ',' PARAM } ')' ]
  std::optional<LoadDiagnostic> HeaderLine(const SourceLine& line) {
    const auto [word, after_word] = SplitFirstWord(line.text);
    if (!IsFunctionWord(word)) return LoadDiagnostic{LoadDiagnosticCode::kOutsideFunction, line.line, {}};
    const auto [name, rest] = SplitFirstWord(after_word);
    if (name.empty() || name.size() > kMaxNameLength) return Malformed(line);

    ScriptFunction function;
    function.name = std::string(name);
    if (!rest.empty()) {
      std::optional<std::vector<std::string>> parameters = ParameterList(rest);
      if (!parameters) return Malformed(line);
      for (const std::string& parameter : *parameters) {
        if (!IsVariableText(parameter)) return LoadDiagnostic{LoadDiagnosticCode::kVariableExpected, line.line, {}};
      }
      function.parameters = std::move(*parameters);
    }
    for (const ScriptFunction& defined : functions_) {
      if (defined.name == function.name) {
        return LoadDiagnostic{LoadDiagnosticCode::kDuplicateFunction, 0, {function.name, std::string(module_label_)}};
      }
    }
    function_ = std::move(function);
    in_body_ = false;
    return std::nullopt;
  }

  // The parameters between '(' and its matching ')', after which only blanks
  // may follow; none when the text has another form.
  static std::optional<std::vector<std::string>> ParameterList(std::string_view text) {
    if (text.front() != '(') return std::nullopt;
    std::size_t depth = 0;
    std::size_t close = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '(') ++depth;
      if (text[i] == ')' && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close == 0 || !TrimBlanks(text.substr(close + 1)).empty()) return std::nullopt;
    return SplitArgumentList(text.substr(1, close - 1));
  }

  // The lines of a function after its header: first its '{', then the
  // statements up to the '}' that closes it.
  std::optional<LoadDiagnostic> BodyLine(const SourceLine& line) {
    CompileResult<Statement> compiled = CompileStatement(line.text, line.line);
    if (!in_body_) {
      const std::string_view word = SplitFirstWord(line.text).first;
      if (word == "}") return LoadDiagnostic{LoadDiagnosticCode::kUnmatchedClose, line.line, {}};
      if (word != "{") return LoadDiagnostic{LoadDiagnosticCode::kStatementBeforeBody, line.line, {}};
      if (!compiled) return compiled.diagnostic();
      in_body_ = true;
      open_blocks_.clear();
      return std::nullopt;
    }
    if (!compiled) return compiled.diagnostic();
    Statement& statement = compiled.value();
    std::vector<Statement>& statements = function_->statements;

    if (!statements.empty() && NeedsBlock(statements.back()) && !OpensBlock(statement)) {
      return LoadDiagnostic{LoadDiagnosticCode::kBlockExpected, line.line, {statements.back().word}};
    }
    if (statement.kind == StatementKind::kElse && !FollowsIf(statements)) {
      return LoadDiagnostic{LoadDiagnosticCode::kElseWithoutIf, line.line, {}};
    }
    if (statement.kind == StatementKind::kCloseBlock) {
      if (open_blocks_.empty()) {  // the function's own closing brace
        functions_.push_back(std::move(*function_));
        function_.reset();
        return std::nullopt;
      }
      statement.partner = open_blocks_.back();
      statements[open_blocks_.back()].partner = statements.size();
      open_blocks_.pop_back();
    }
    if (OpensBlock(statement)) open_blocks_.push_back(statements.size());
    statements.push_back(std::move(statement));
    return std::nullopt;
  }

  // Whether the statement before an `else`, skipping back over whole blocks,
  // is an `if` or `elseif`.
  static bool FollowsIf(const std::vector<Statement>& statements) {
    std::size_t index = statements.size();
    while (index > 0) {
      const Statement& before = statements[index - 1];
      if (before.kind != StatementKind::kCloseBlock) {
        return before.kind == StatementKind::kIf || before.kind == StatementKind::kElseIf;
      }
      index = before.partner;  // the block's '{'; the statement before it is next
    }
    return false;
  }

  static LoadDiagnostic Malformed(const SourceLine& line) {
    return LoadDiagnostic{LoadDiagnosticCode::kMalformed, line.line, {}};
  }

  SourceLines lines_;
  std::string_view module_label_;
  std::vector<ScriptFunction> functions_;
  std::optional<ScriptFunction> function_;  // the function being compiled
  bool in_body_ = false;                    // its '{' has been seen
  std::vector<std::size_t> open_blocks_;    // indexes of the '{' statements not yet closed
};

}  // namespace

CompileResult<std::vector<ScriptFunction>> CompileModuleSource(std::string_view source, std::string_view module_label) {
  return ModuleCompiler(source, module_label).Compile();
}

std::string ModuleLabel(const ScriptModule& module) {
  return module.name.starts_with("LDSC_") ? module.path : module.name;
}

LoadStatus LoadModule(ScriptModule& module) {
  module.Unload();
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(module.path, kMaxScriptFileSize);
  if (!bytes) return bytes.error();
  const std::string_view source(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (CountPhysicalLines(source) > kMaxScriptLines) {
    std::string reason = "the script has more than ";
    reason += std::to_string(kMaxScriptLines);
    reason += " lines";
    return Error(std::move(reason));
  }
  CompileResult<std::vector<ScriptFunction>> functions = CompileModuleSource(source, ModuleLabel(module));
  if (!functions) return functions.diagnostic();
  module.functions = std::move(functions).value();
  module.loaded = true;
  return {};
}

}  // namespace zephyra::script
