// The compiled form of a script file: a module holds functions, a function
// holds statements, a statement holds its kind and its argument texts. The
// loader builds these once per module; the interpreter walks them and
// evaluates the argument texts each time a statement runs. All are plain
// values owned by the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::script {

// What a statement does. The order of the keywords is the order of the
// keyword table (script/keyword_table.h), which checks it; kMethodCall is a
// statement word of the form OBJECT.METHOD and has no keyword.
enum class StatementKind : std::uint8_t {
  kLet,
  kIf,
  kElseIf,
  kElse,
  kWhile,
  kBreak,
  kContinue,
  kOpenBlock,   // {
  kCloseBlock,  // }
  kReturn,
  kCall,
  kNew,
  kDelete,
  kInt,
  kReal,
  kString,
  kLocal,
  kGlobal,
  kClass,
  kParse,
  kMessageBox,
  kShowWindow,
  kExtract,
  kEval,
  kIndex,
  kSubstitute,
  kLen,
  kStrip,
  kPurgeScript,
  kSetMessagePumpCount,
  kLoadCursor,
  kExecuteCommand,
  kGetAppName,
  kSetExceptionHandler,
  kThrowException,
  kSetMode,
  kGetClientEnv,
  kZPOpenURL,
  kZPGetLanguage,
  kZPOpenBrowser,
  kMethodCall,
};

// No partner block statement (see Statement::partner).
inline constexpr std::size_t kNoPartner = std::numeric_limits<std::size_t>::max();

// One compiled statement.
//
// Arguments by kind:
//   kLet                 $NAME, OP ("=", "+=" or "-="), EXPRESSION (escapes replaced, blanks kept)
//   kIf/kElseIf/kWhile   the condition with its parentheses, escapes replaced, blanks kept
//   kCall                FUNCTION, then the elements of the argument list
//   kNew                 CLASS, $OBJECT, then the further elements
//   kMethodCall          the elements of the argument list (object and method are fields)
//   any other keyword    the elements of the argument list
// Elements of an argument list keep their quote characters ("a,b" stays
// "\"a,b\""); blanks outside quotes are removed as the splitting rule says.
struct Statement {
  std::size_t line = 0;  // physical line of the statement's first line, from 1
  StatementKind kind = StatementKind::kReturn;
  std::string word;    // the statement word as written ("MessageBox", "$dlg.Show")
  std::string object;  // kMethodCall: the text before the first '.' of the word
  std::string method;  // kMethodCall: the text after it
  std::vector<std::string> arguments;
  // Within a function's statement list: for kOpenBlock the index of its
  // closing '}', for kCloseBlock the index of its '{'; kNoPartner otherwise
  // and for a block left open at the end of the file.
  std::size_t partner = kNoPartner;

  std::size_t argument_count() const { return arguments.size(); }
};

// One function of a module, in file order within the module.
struct ScriptFunction {
  std::string name;                     // at most kMaxNameLength bytes
  std::vector<std::string> parameters;  // each begins with '$'
  std::vector<Statement> statements;    // the body between the outer braces (which are not in it)

  std::size_t parameter_count() const { return parameters.size(); }
};

// Names of modules, functions and entry points: at most this many bytes.
inline constexpr std::size_t kMaxNameLength = 128;
// File paths of modules: at most this many bytes.
inline constexpr std::size_t kMaxPathLength = 260;

// A script file as the engine knows it.
struct ScriptModule {
  std::string name;
  std::string path;
  std::optional<std::string> entry_function;  // the function to start; none: the first function
  std::vector<ScriptFunction> functions;      // in order of definition
  bool loaded = false;

  // The function called `function_name` (exact comparison), or null.
  const ScriptFunction* FindFunction(std::string_view function_name) const;
  // Drops the functions and clears the loaded flag (PurgeScript, a new load).
  void Unload();
};

}  // namespace zephyra::script
