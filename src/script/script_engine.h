// The interpreter: runs the compiled functions of script modules. It owns
// the modules, the global frame, the object table with the script classes,
// and the state of the running functions. Errors never stop a statement's
// function: each is raised to the engine's ScriptServices and dispatched
// after the statement, to the script's error handler through the host or to
// default processing, and the run goes on unless termination is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_host.h"
#include "script/script_module.h"
#include "script/script_object.h"
#include "script/script_services.h"
#include "script/value.h"
#include "script/variables.h"

namespace zephyra::script {

// Activations (calls, method calls, handler runs, ExecuteCommand) nest at
// most this deep; a deeper call raises 1063 and runs nothing.
inline constexpr std::size_t kMaxCallDepth = 200;

// How a run ended.
enum class RunOutcome {
  kFinished,          // the function's statements ran out, or `return`
  kNotLoaded,         // the module could not be loaded, or has no such function
  kTerminated,        // a dispatched error asked for termination
  kBudgetExhausted,   // the statement budget ran out
};

struct ScriptClass;
class ScriptClassObject;

class ScriptEngine {
 public:
  explicit ScriptEngine(ScriptHost& host);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // --- modules
  // Registers a module by name and path; a known name or path is reused.
  ScriptModule& RegisterModule(std::string_view name, std::string_view path,
                               std::optional<std::string> entry_function = std::nullopt);
  ScriptModule* FindModule(std::string_view name);

  // --- running
  // A fresh start of the module's entry function (the entry name, else the
  // first function), loading the module when needed: globals, objects and
  // the error handler are reset, and $$argc and $$argv hold `arguments`.
  RunOutcome RunModule(ScriptModule& module, const std::vector<std::string>& arguments = {});
  // A fresh start of a named function of the module.
  RunOutcome RunModuleFunction(ScriptModule& module, std::string_view function,
                               const std::vector<std::string>& arguments = {});
  // Runs a request of the exchange for a host that carries requests out.
  void RunRequest(ScriptRequest request);

  // At most this many statements run in all (0: no limit); past it the engine
  // stops every run with kBudgetExhausted.
  void set_statement_budget(std::uint64_t budget) { statement_budget_ = budget; }
  std::uint64_t statements_run() const { return statements_run_; }
  bool budget_exhausted() const { return budget_exhausted_; }
  // A dispatched error asked for termination: every run stops.
  bool terminated() const { return terminated_; }

  // --- classes and objects
  // Registers a built-in class for `new`.
  void RegisterClass(std::string name, ObjectFactory factory);
  ScriptObject* FindObject(std::string_view name);

  // --- what built-ins and objects use
  ScriptServices& services() { return services_; }
  ScriptHost& host() { return host_; }
  VariableList& globals() { return globals_; }
  // The value of an operand text (see BuiltinCall::Operand).
  std::string OperandText(std::string_view text);
  Value OperandValue(std::string_view text);
  // The value of a variable as written ("$a", "$list:3", "$list:$i").
  Value ReadVariable(std::string_view name);
  // Assigns a text to a variable as written (a field reference assigns the
  // field); the declared type stays. False after raising an error.
  bool AssignText(std::string_view name, std::string_view text);
  // The value of an expression, raising 1033 when it cannot be evaluated.
  std::optional<Value> Evaluate(std::string_view expression);
  // Assigns an expression's result as `let NAME = ...` does.
  void AssignExpression(std::string_view name, std::string_view op, std::string_view expression);
  // Shows a message box through the host; the running position is kept
  // across it, as handlers may run while it is open.
  int ShowMessageBox(const MessageBoxRequest& box);
  int mode() const { return mode_; }
  std::size_t message_pump_count() const { return message_pump_count_; }

 private:
  struct Activation;  // script/activation.h

  // One run of a function: the activation's statements until they run out.
  void RunActivation(Activation& activation);
  RunOutcome StartFresh(ScriptModule& module, const ScriptFunction* function,
                        const std::vector<std::string>& arguments);
  // Runs a function with its own activation; false when the call depth is
  // exhausted (after raising 1063).
  bool RunFunction(ScriptModule& module, const ScriptFunction& function, Invocation invocation,
                   ArgumentBindings bindings, std::shared_ptr<ScriptClassObject> object);
  bool EnsureLoaded(ScriptModule& module);
  void ResetGlobals();
  void SetGlobal(std::string_view name, std::string text);
  void DispatchPendingError();
  Variable* Lookup(std::string_view name);
  Value FieldIndexValue(std::string_view text);

  // Statements (statements.cpp, calls.cpp, classes.cpp, builtins).
  void Execute(Activation& activation, const Statement& statement);
  void ExecuteCommand(Activation& activation, const Statement& statement);
  void Declare(Activation& activation, const Statement& statement);
  void Parse(const Statement& statement);
  void Call(Activation& activation, const Statement& statement);
  void CallFunctionNamed(Activation& activation, std::string_view name, std::span<const std::string> arguments);
  void New(const Statement& statement);
  void Delete(const Statement& statement);
  void DefineClass(Activation& activation, const Statement& statement);
  void CallMethod(const Statement& statement);
  ArgumentBindings BindArguments(std::span<const std::string> arguments);
  std::shared_ptr<Variable> ShareVariable(std::string_view name);
  ScriptModule& ModuleForPath(std::string_view path);
  void RegisterObject(std::string_view name, std::shared_ptr<ScriptObject> object);
  std::shared_ptr<ScriptObject> SharedObject(std::string_view name);
  const ScriptFunction* FindClassFunction(const ScriptClass& script_class, std::string_view name,
                                          ScriptModule*& module);
  void SetMode(std::string_view argument);
  void PurgeScript(std::string_view name);
  bool InUse(const ScriptModule& module) const;

  ScriptHost& host_;
  ScriptServices services_;
  std::vector<std::unique_ptr<ScriptModule>> modules_;
  std::size_t generated_modules_ = 0;
  std::vector<ScriptModule*> purge_pending_;
  VariableList globals_;
  std::shared_ptr<Variable> tick_count_;
  long long last_tick_ = -1;
  std::string last_tick_text_;
  int mode_ = 0;
  std::map<std::string, ObjectFactory, std::less<>> classes_;
  std::map<std::string, std::unique_ptr<ScriptClass>, std::less<>> script_classes_;
  std::vector<std::pair<std::string, std::shared_ptr<ScriptObject>>> objects_;
  std::string current_dialog_;
  std::string error_handler_;
  bool in_error_handler_ = false;
  Activation* current_ = nullptr;
  std::size_t depth_ = 0;
  std::size_t message_pump_count_ = 0;
  std::size_t pump_counter_ = 0;
  std::uint64_t statement_budget_ = 0;
  std::uint64_t statements_run_ = 0;
  bool budget_exhausted_ = false;
  bool terminated_ = false;
};

}  // namespace zephyra::script
