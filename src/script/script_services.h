// Script errors: raised while a statement runs, held as the pending error
// and dispatched after the statement (by the engine) to the script's error
// handler or to default processing. Errors never stop a statement's caller;
// only a dispatched error that asks for termination ends the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::script {

// The run-time errors with their numbers.
enum class ScriptError {
  kThrown = 1000,              // 0 to 3 script texts: ThrowException
  kClassRedefined = 1001,      // class
  kBadDerivedClass = 1002,     // class, base class
  kNoBaseClass = 1003,         // base class
  kClassNameTooDeep = 1004,    // name: more than one "::"
  kNoAnswer = 1006,            // path: ZPOpenURL got nothing
  kUnknownClass = 1008,        // class, object
  kUnknownMethod = 1011,       // method
  kUnknownModule = 1012,       // module: PurgeScript
  kOutsideClass = 1013,        // function: a "%%" function called outside its class
  kIndexStart = 1014,          // start: index start below 1
  kUnknownFunction = 1015,     // function
  kRealRemainder = 1016,       // '%' on reals
  kDivisionByZero = 1017,
  kMemberWithoutDollar = 1025,
  kUnknownStyle = 1026,        // keyword
  kUnknownObject = 1028,       // object
  kDateTextMismatch = 1029,    // text, format
  kImpossibleDate = 1030,
  kDiffNotDate = 1031,
  kBadExpression = 1033,       // cannot be evaluated, wrong kind, bad mode, value too large
  kBadTimeFormat = 1036,       // format
  kBadDateFormat = 1037,       // format
  kDollarExpected = 1040,
  kMissingArgument = 1041,
  kNumberExpected = 1042,
  kUndefinedVariable = 1049,   // variable
  kArgumentCount = 1062,       // function
  kCallTooDeep = 1063,         // function: calls nested deeper than kMaxCallDepth
};

// How a run was started (also the position's invocation kind).
enum class Invocation : int {
  kFreshStart = 0,   // a module's entry: globals, objects and handler are reset
  kHandler = 1,      // a handler run for the host window (request code 4, 6)
  kCall = 2,         // `call`
  kMethod = 3,       // a script class's method (request code 5)
  kAutomation = 4,   // every dispatched error ends the run
};

// The field separator of the error text ($$ErrorCode).
inline constexpr char kErrorFieldSeparator = '\x05';

struct PendingError {
  int number = 0;
  std::vector<std::string> texts;  // at most three
  bool terminate = false;
};

// Where the running statement is: what an error names.
struct ScriptPosition {
  std::string handler;  // the error handler function, empty when none
  std::string module;   // the running module's name ("FromOLEAutomation" without one)
  std::size_t line = 0;
  Invocation invocation = Invocation::kFreshStart;
};

class ScriptServices {
 public:
  // Records an error; texts beyond the third are dropped. When an error is
  // already pending, the first one stays (its texts name the first fault)
  // and only a request for termination is added to it.
  void Raise(ScriptError error, std::vector<std::string> texts = {}, bool terminate = false);
  void Raise(int number, std::vector<std::string> texts, bool terminate);

  const std::optional<PendingError>& pending() const { return pending_; }
  // The pending error, which is no longer pending.
  std::optional<PendingError> TakePending();

  ScriptPosition& position() { return position_; }
  const ScriptPosition& position() const { return position_; }

  // The error text of `$$ErrorCode`: the number, then the module, the line
  // and the texts, each after the byte 0x05.
  std::string ErrorText(const PendingError& error) const;
  // The one-line report of default processing:
  // "Skriptfehler 1017 in modul, Zeile 12: text, text" (no ": ..." without texts).
  std::string ReportLine(const PendingError& error) const;

 private:
  std::optional<PendingError> pending_;
  ScriptPosition position_;
};

}  // namespace zephyra::script
