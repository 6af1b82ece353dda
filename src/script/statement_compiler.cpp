/*
 * Turns one statement line into a Statement. Compile takes the first word: a word with a dot
 * becomes an object method call; any other word is looked up in the keyword table and its rest is
 * handed to the parser for the keyword's argument form. Each parser fills the statement_ member
 * and moves it out on success, so one StatementCompiler serves a single Compile call, as
 * CompileStatement uses it. Failures are LoadDiagnostic values carrying the line, plus the
 * statement's word for unknown statements and count errors.
 */
#include "script/statement_compiler.h"

#include <utility>

#include "script/argument_list.h"
#include "script/keyword_table.h"
#include "script/source_lines.h"

namespace zephyra::script {
namespace {

// Compiles one line into `statement`; every failure goes through Fail, so
// each carries the statement's line.
class StatementCompiler {
 public:
  // text_ only views the caller's text, which must stay alive until Compile returns.
  StatementCompiler(std::string_view text, std::size_t line) : text_(SkipLeadingBlanks(text)) {
    statement_.line = line;
  }

  // statement := WORD [ args ]   (WORD with a '.' is OBJECT.METHOD)
  CompileResult<Statement> Compile() {
    // The length is checked here as well, so texts compiled at run time by ExecuteCommand meet the
    // same limit as loaded lines.
    if (text_.size() > kMaxLogicalLine) {
      return LoadDiagnostic{LoadDiagnosticCode::kLineTooLong, statement_.line, {std::to_string(kMaxLogicalLine)}};
    }
    const auto [word, rest] = SplitFirstWord(text_);
    statement_.word = std::string(word);
    // The dot test comes before the keyword lookup: "obj.Set 1" gives object "obj" and method
    // "Set", while "obj." or ".Set" fails as malformed.
    if (const std::size_t dot = word.find('.'); dot != std::string_view::npos) return MethodCall(word, dot, rest);
    const Keyword* keyword = FindKeyword(word);
    if (!keyword) return FailWithWord(LoadDiagnosticCode::kUnknownStatement);
    statement_.kind = keyword->kind;
    switch (keyword->form) {
      case ArgumentForm::kCondition: return Condition(rest);
      case ArgumentForm::kAssignment: return Assignment(rest);
      case ArgumentForm::kCall: return Call(rest);
      case ArgumentForm::kNew: return New(rest);
      case ArgumentForm::kList: return List(*keyword, rest);
    }
    // Reached only when the keyword's form is none of the listed values.
    return Fail(LoadDiagnosticCode::kMalformed);
  }

 private:
  LoadDiagnostic Fail(LoadDiagnosticCode code) const { return LoadDiagnostic{code, statement_.line, {}}; }
  LoadDiagnostic FailWithWord(LoadDiagnosticCode code) const {
    return LoadDiagnostic{code, statement_.line, {statement_.word}};
  }

  // The elements of an argument list; none after a malformed list.
  bool SplitInto(std::string_view list) {
    // Elements are appended after any arguments already present, so the name pushed by NameAndList
    // stays first.
    std::optional<std::vector<std::string>> elements = SplitArgumentList(list);
    if (!elements) return false;
    for (std::string& element : *elements) statement_.arguments.push_back(std::move(element));
    return true;
  }

  // OBJECT.METHOD [ list ]
  CompileResult<Statement> MethodCall(std::string_view word, std::size_t dot, std::string_view rest) {
    statement_.kind = StatementKind::kMethodCall;
    statement_.object = std::string(word.substr(0, dot));
    statement_.method = std::string(word.substr(dot + 1));
    if (statement_.object.empty() || statement_.method.empty()) return Fail(LoadDiagnosticCode::kMalformed);
    if (!SplitInto(rest)) return Fail(LoadDiagnosticCode::kMalformed);
    return std::move(statement_);
  }

  // if|elseif|while '(' condition ')'   kept whole, blanks included
  CompileResult<Statement> Condition(std::string_view rest) {
    const std::string_view condition = TrimBlanks(rest);
    // The parentheses are kept in the argument; "()" is the shortest accepted condition.
    if (condition.size() < 2 || condition.front() != '(' || condition.back() != ')') {
      return Fail(LoadDiagnosticCode::kMalformed);
    }
    statement_.arguments.push_back(ReplaceEscapes(condition));
    return std::move(statement_);
  }

  // let $NAME ('=' | '+=' | '-=') expression
  CompileResult<Statement> Assignment(std::string_view rest) {
    // The name ends at the first blank, so "let $x=1" takes "$x=1" as the name, finds no operator
    // and fails; "let $x = 1" gives "$x", "=", "1".
    const auto [name, after_name] = SplitFirstWord(rest);
    if (!IsVariableText(name)) return Fail(LoadDiagnosticCode::kVariableExpected);
    std::string_view op;
    for (const std::string_view candidate : {"+=", "-=", "="}) {
      if (after_name.starts_with(candidate)) {
        op = candidate;
        break;
      }
    }
    if (op.empty()) return Fail(LoadDiagnosticCode::kMalformed);
    std::string_view expression = after_name.substr(op.size());
    while (!expression.empty() && IsBlank(expression.front())) expression.remove_prefix(1);
    statement_.arguments = {std::string(name), std::string(op), ReplaceEscapes(expression)};
    return std::move(statement_);
  }

  // NAME [ list ]   the name, then the elements of the list
  std::optional<LoadDiagnostic> NameAndList(std::string_view rest) {
    const auto [name, list] = SplitFirstWord(rest);
    // A bare keyword with nothing after it is reported as a wrong argument count, naming the
    // keyword.
    if (name.empty()) return FailWithWord(LoadDiagnosticCode::kArgumentCount);
    statement_.arguments.emplace_back(name);
    if (!SplitInto(list)) return Fail(LoadDiagnosticCode::kMalformed);
    return std::nullopt;
  }

  // call FUNCTION [ list ]
  CompileResult<Statement> Call(std::string_view rest) {
    if (std::optional<LoadDiagnostic> failure = NameAndList(rest)) return std::move(*failure);
    return std::move(statement_);
  }

  // new CLASS $OBJECT [ ',' list ]
  CompileResult<Statement> New(std::string_view rest) {
    if (std::optional<LoadDiagnostic> failure = NameAndList(rest)) return std::move(*failure);
    // arguments[0] is the class name; arguments[1], the first list element, must be a '$' variable
    // with no space or tab inside it.
    if (statement_.arguments.size() < 2) return Fail(LoadDiagnosticCode::kObjectVariableExpected);
    const std::string& object = statement_.arguments[1];
    if (!IsVariableText(object) || object.find_first_of(" \t") != std::string::npos) {
      return Fail(LoadDiagnosticCode::kObjectVariableExpected);
    }
    return std::move(statement_);
  }

  // WORD list   with the keyword's count and variables
  CompileResult<Statement> List(const Keyword& keyword, std::string_view rest) {
    if (!SplitInto(rest)) return Fail(LoadDiagnosticCode::kMalformed);
    const std::size_t count = statement_.arguments.size();
    // kAnyCount removes the upper bound; the lower bound always applies.
    if (count < keyword.min_count || (keyword.max_count != kAnyCount && count > keyword.max_count)) {
      return FailWithWord(LoadDiagnosticCode::kArgumentCount);
    }
    // Bit i of variable_mask requires argument i to begin with '$', and only the first eight
    // arguments are checked: a mask of 0b100 makes the third argument a variable.
    for (std::size_t i = 0; i < count && i < 8; ++i) {
      if ((keyword.variable_mask >> i & 1U) != 0 && !IsVariableText(statement_.arguments[i])) {
        return Fail(LoadDiagnosticCode::kVariableExpected);
      }
    }
    return std::move(statement_);
  }

  std::string_view text_;
  Statement statement_;
};

}  // namespace

CompileResult<Statement> CompileStatement(std::string_view text, std::size_t line) {
  return StatementCompiler(text, line).Compile();
}

}  // namespace zephyra::script
