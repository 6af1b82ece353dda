// The diagnostics that stop the load of a script file: each has its number,
// the physical line it names (when it names one) and its further texts, and
// a German wording of its own.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zephyra::script {

// The load diagnostics with their numbers.
enum class LoadDiagnosticCode {
  kUnknownStatement = 10114,      // word, line
  kArgumentCount = 10115,         // word, line
  kBlockExpected = 10117,         // word, line: '{' missing after if, elseif, else or while
  kOutsideFunction = 10121,       // line: not a function header outside a function
  kUnmatchedClose = 10122,        // line: '}' without '{'
  kStatementBeforeBody = 10123,   // line: statement between a function header and its '{'
  kVariableExpected = 14334,      // line: a '$' variable was required
  kMalformed = 14340,             // line: malformed statement, header or argument list
  kObjectVariableExpected = 14346,// line: `new` without a plain '$' object variable
  kElseWithoutIf = 14363,         // line
  kDuplicateFunction = 14364,     // function, module (no line)
  kLineTooLong = 14367,           // line, 1024
};

struct LoadDiagnostic {
  LoadDiagnosticCode code = LoadDiagnosticCode::kMalformed;
  std::size_t line = 0;            // physical line from 1; 0 for kDuplicateFunction
  std::vector<std::string> texts;  // the word; or function and module; or the line limit

  int number() const { return static_cast<int>(code); }
};

// The German text of a diagnostic (Windows-1252) that names its arguments,
// followed by its number: "Zeile 12: Unbekannte Anweisung \"foo\" (10114)";
// without "Zeile N: " for a diagnostic that names no line.
std::string DiagnosticText(const LoadDiagnostic& diagnostic);

// A compiled value, or the load diagnostic that stopped the compile.
template <typename T>
class [[nodiscard]] CompileResult {
 public:
  CompileResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  CompileResult(LoadDiagnostic diagnostic)  // NOLINT: implicit on purpose
      : state_(std::in_place_index<1>, std::move(diagnostic)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // Only when !ok().
  const LoadDiagnostic& diagnostic() const { return std::get<1>(state_); }

 private:
  std::variant<T, LoadDiagnostic> state_;
};

}  // namespace zephyra::script
