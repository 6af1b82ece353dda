/*
 * Runs script modules. A module is loaded on first use, and its functions then run statement by
 * statement, each call as an Activation linked to its caller through current_. That chain also
 * drives variable lookup: locals, argument bindings, the method's object data, then globals.
 * StartFresh clears globals, objects and error state before a top-level run, while RunRequest
 * continues that run for the handlers and methods the host sends back. Errors raised by a
 * statement are dispatched after it, through the script error handler when one is set.
 */
#include "script/script_engine.h"

#include <algorithm>
#include <time.h>

#include <cmath>
#include <utility>

#include "script/activation.h"
#include "script/builtin_classes.h"
#include "script/expression.h"
#include "script/module_loader.h"

namespace zephyra::script {
namespace {

// The text an error names as its place when the function has no module.
constexpr std::string_view kNoModuleName = "FromOLEAutomation";

// The tab that separates the command line's arguments in $$argv.
constexpr char kArgumentSeparator = '\t';

// The system's millisecond tick count, kept within the integer range. The
// coarse clock is as fine as the tick count of the system scripts were
// written for and much cheaper to read before every `let`.
long long TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // Masking to 31 bits wraps the count to 0 at 2147483648 ms, so the value is never negative.
  return (static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000) & 0x7FFFFFFF;
}

std::string TickCountText() { return std::to_string(TickCount()); }

class EngineReader : public VariableReader {
 public:
  explicit EngineReader(ScriptEngine& engine) : engine_(engine) {}
  // Lets the expression evaluator read variables through the engine's own lookup, including its
  // undefined-variable checks.
  Value ReadVariable(std::string_view name) override { return engine_.ReadVariable(name); }

 private:
  ScriptEngine& engine_;
};

}  // namespace

ScriptEngine::ScriptEngine(ScriptHost& host) : host_(host) {
  // Built-in classes are registered first. ResetGlobals then creates the globals and the shared
  // $$TickCount variable.
  RegisterBuiltinClasses(*this);
  ResetGlobals();
}

ScriptEngine::~ScriptEngine() = default;

// --- modules

ScriptModule& ScriptEngine::RegisterModule(std::string_view name, std::string_view path,
                                           std::optional<std::string> entry_function) {
  // A module that matches by name or by path is returned as it is, and the entry function passed
  // now is ignored.
  for (const auto& module : modules_) {
    if (module->name == name || module->path == path) return *module;
  }
  auto module = std::make_unique<ScriptModule>();
  module->name = std::string(name.substr(0, kMaxNameLength));
  module->path = std::string(path);
  module->entry_function = std::move(entry_function);
  modules_.push_back(std::move(module));
  return *modules_.back();
}

ScriptModule* ScriptEngine::FindModule(std::string_view name) {
  for (const auto& module : modules_) {
    if (module->name == name) return module.get();
  }
  return nullptr;
}

bool ScriptEngine::EnsureLoaded(ScriptModule& module) {
  if (module.loaded) return true;
  // Only a file that cannot be read shows a message box; a load diagnostic just makes the result
  // false. A module that failed stays unloaded, so the next call tries to load it again.
  const LoadStatus status = LoadModule(module);
  if (status.file_error() != nullptr) {
    host_.ShowMessageBox(MessageBoxRequest{"Cannot access file", "", MessageBoxButtons::kOk, MessageBoxIcon::kStop});
  }
  return status.ok();
}

bool ScriptEngine::InUse(const ScriptModule& module) const {
  // Walks the caller chain from the running activation, so any function of the module still on the
  // stack counts.
  for (const Activation* a = current_; a != nullptr; a = a->caller) {
    if (a->module == &module) return true;
  }
  return false;
}

void ScriptEngine::PurgeScript(std::string_view name) {
  ScriptModule* module = FindModule(name);
  if (module == nullptr) {
    services_.Raise(ScriptError::kUnknownModule, {std::string(name)});
    return;
  }
  // A module whose functions are running is unloaded when the last of them ends.
  if (InUse(*module)) {
    // A module is queued only once, however often it is purged while in use. RunFunction unloads
    // it after the call that leaves it unused.
    if (std::find(purge_pending_.begin(), purge_pending_.end(), module) == purge_pending_.end()) {
      purge_pending_.push_back(module);
    }
    return;
  }
  module->Unload();
}

// --- running

// The text is built before it moves in, which keeps GCC 12's overlapping-copy
// false alarm away from assignments of literals.
void ScriptEngine::SetGlobal(std::string_view name, std::string text) { globals_.Obtain(name).value = std::move(text); }

void ScriptEngine::ResetGlobals() {
  globals_.Clear();
  // With mode_ at 0, no undefined-variable error is raised. ReadVariable raises it for any nonzero
  // mode, AssignText only for mode 2.
  mode_ = 0;
  SetGlobal("$$argc", "0");
  SetGlobal("$$argv", {});
  SetGlobal("$$FileName", "untitled");
  SetGlobal("$$TickCount", TickCountText());
  // Keeps a handle to the variable so AssignExpression can refresh it without a lookup. TickCount
  // is never negative, so -1 forces the first assignment to write it.
  tick_count_ = globals_.Share("$$TickCount");
  last_tick_ = -1;
}

RunOutcome ScriptEngine::RunModule(ScriptModule& module, const std::vector<std::string>& arguments) {
  // Without an entry function, the module's first function in file order runs. An empty module or
  // a missing entry function counts as not loaded.
  if (!EnsureLoaded(module) || module.functions.empty()) return RunOutcome::kNotLoaded;
  const ScriptFunction* function = &module.functions.front();
  if (module.entry_function) {
    function = module.FindFunction(*module.entry_function);
    if (function == nullptr) return RunOutcome::kNotLoaded;
  }
  return StartFresh(module, function, arguments);
}

RunOutcome ScriptEngine::RunModuleFunction(ScriptModule& module, std::string_view name,
                                           const std::vector<std::string>& arguments) {
  if (!EnsureLoaded(module)) return RunOutcome::kNotLoaded;
  const ScriptFunction* function = module.FindFunction(name);
  if (function == nullptr) return RunOutcome::kNotLoaded;
  return StartFresh(module, function, arguments);
}

RunOutcome ScriptEngine::StartFresh(ScriptModule& module, const ScriptFunction* function,
                                    const std::vector<std::string>& arguments) {
  // Globals, objects, the current dialog, the error handler and the terminated flag all start
  // over, so a top-level run does not see another run's objects or globals.
  ResetGlobals();
  objects_.clear();
  current_dialog_.clear();
  error_handler_.clear();
  terminated_ = false;
  SetGlobal("$$argc", std::to_string(arguments.size()));
  // Arguments are joined with tabs and the separator is recorded, so $$argv:N reads one argument.
  // For example, {"a", "b"} gives $$argc 2 and $$argv holding a and b separated by one tab.
  Variable& argv = globals_.Obtain("$$argv");
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) argv.value += kArgumentSeparator;
    argv.value += arguments[i];
  }
  argv.separator = kArgumentSeparator;
  RunFunction(module, *function, Invocation::kFreshStart, {}, nullptr);
  if (budget_exhausted_) return RunOutcome::kBudgetExhausted;
  if (terminated_) return RunOutcome::kTerminated;
  return RunOutcome::kFinished;
}

void ScriptEngine::RunRequest(ScriptRequest request) {
  ScriptModule* module = FindModule(request.module);
  // Requests that arrive after the run was terminated or ran out of budget are dropped.
  if (module == nullptr || terminated_ || budget_exhausted_) return;
  const ScriptFunction* function = module->FindFunction(request.function);
  if (function == nullptr) return;
  const Invocation invocation =
      request.code == RequestCode::kRunMethod ? Invocation::kMethod : Invocation::kHandler;
  // Only a method request carries a script-class object. For any other request the cast yields
  // null, and the function runs without object data.
  RunFunction(*module, *function, invocation, std::move(request.bindings),
              std::dynamic_pointer_cast<ScriptClassObject>(request.object));
}

bool ScriptEngine::RunFunction(ScriptModule& module, const ScriptFunction& function, Invocation invocation,
                               ArgumentBindings bindings, std::shared_ptr<ScriptClassObject> object) {
  // The depth limit turns runaway recursion into an error. The function does not run, and false is
  // returned.
  if (depth_ >= kMaxCallDepth) {
    services_.Raise(ScriptError::kCallTooDeep, {function.name});
    return false;
  }
  // The activation lives in this stack frame. current_ points to it only while it runs and goes
  // back to the caller before returning.
  Activation activation;
  activation.module = &module;
  activation.function = &function;
  activation.caller = current_;
  activation.bindings = std::move(bindings);
  activation.object = std::move(object);

  // The position and the running activation are the caller's again afterwards.
  const ScriptPosition saved = services_.position();
  services_.position().module = module.name.empty() ? std::string(kNoModuleName) : module.name;
  services_.position().invocation = invocation;
  current_ = &activation;
  ++depth_;
  RunActivation(activation);
  --depth_;
  current_ = activation.caller;
  services_.position() = saved;
  // The position's handler comes from the engine's current handler, not from the saved position,
  // so a handler set during the call shows in the caller's position.
  services_.position().handler = error_handler_;

  // A deferred purge happens here, once the module no longer has an activation on the chain.
  if (const auto pending = std::find(purge_pending_.begin(), purge_pending_.end(), &module);
      pending != purge_pending_.end() && !InUse(module)) {
    purge_pending_.erase(pending);
    module.Unload();
  }
  return true;
}

void ScriptEngine::RunActivation(Activation& activation) {
  const std::vector<Statement>& statements = activation.function->statements;
  // The loop stops at the end of the function, on return, on termination anywhere in the run, or
  // when the budget runs out. A budget of 0 means no limit.
  while (activation.next < statements.size() && !activation.returned && !terminated_ && !budget_exhausted_) {
    // Counted before it runs, so that the statements a call runs within it
    // cannot take the total past the budget.
    if (statement_budget_ != 0 && statements_run_ >= statement_budget_) {
      budget_exhausted_ = true;
      break;
    }
    ++statements_run_;
    const Statement& statement = statements[activation.next++];
    services_.position().line = statement.line;
    Execute(activation, statement);
    // Errors raised by the statement are handled before the next statement runs.
    if (services_.pending()) DispatchPendingError();

    // Messages are pumped once every message_pump_count_ + 1 statements. With a count of 3, the
    // counter reaches 4 on the fourth statement, pumps and restarts at 0; a count of 0 never
    // pumps.
    if (message_pump_count_ != 0 && ++pump_counter_ > message_pump_count_) {
      pump_counter_ = 0;
      host_.PumpMessages();
    }
  }
}

// --- errors

void ScriptEngine::DispatchPendingError() {
  std::optional<PendingError> error = services_.TakePending();
  if (!error) return;
  const ScriptPosition& position = services_.position();
  // An automation call has no script handler, so the error is reported and the run ends.
  if (position.invocation == Invocation::kAutomation) {
    host_.ReportError(services_.ReportLine(*error));
    terminated_ = true;
    return;
  }
  bool default_processing = true;
  bool terminate = error->terminate;
  // An error of the handler itself goes to default processing, so that a
  // failing handler cannot call itself without end.
  if (!error_handler_.empty() && !in_error_handler_) {
    // The error's fields go into $$ErrorCode together with its separator, so $$ErrorCode:N reads
    // each field. A text with two separators gives $$ErrorCount 3.
    const std::string text = services_.ErrorText(*error);
    Variable& code = globals_.Obtain("$$ErrorCode");
    code.value = text;
    code.separator = kErrorFieldSeparator;
    SetGlobal("$$ErrorCount",
              std::to_string(1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), kErrorFieldSeparator))));
    // The handler sees the proposed outcome in $$Terminate and $$DefaultProcessing and may change
    // both. Both are read back after the handler returns.
    SetGlobal("$$Terminate", terminate ? "1" : "0");
    SetGlobal("$$DefaultProcessing", "0");

    ScriptRequest request;
    request.code = RequestCode::kRunErrorHandler;
    request.function = error_handler_;
    request.module = current_ != nullptr ? current_->module->name : std::string();
    in_error_handler_ = true;
    const ScriptPosition saved = services_.position();
    host_.SendScriptRequest(*this, std::move(request));
    services_.position() = saved;
    in_error_handler_ = false;
    services_.TakePending();  // what the handler left behind was dispatched within it

    default_processing = IsTrue(ReadVariable("$$DefaultProcessing"));
    terminate = IsTrue(ReadVariable("$$Terminate"));
  }
  if (default_processing) host_.ReportError(services_.ReportLine(*error));
  if (terminate) terminated_ = true;
}

// --- variables

Variable* ScriptEngine::Lookup(std::string_view name) {
  // Lookup order is the activation's locals, its argument bindings, the method object's data
  // members, then globals. Only the running activation is searched, not its callers.
  const std::string_view key = LookupName(name);
  if (const Activation* a = current_) {
    if (a->locals) {
      if (Variable* v = a->locals->Find(key)) return v;
    }
    if (Variable* v = FindBinding(a->bindings, key)) return v;
    if (a->object) {
      if (Variable* v = a->object->data().Find(key)) return v;
    }
  }
  return globals_.Find(key);
}

namespace {

bool IsSystemName(std::string_view name) { return name.size() >= 2 && name[0] == '$' && name[1] == '$'; }

}  // namespace

Value ScriptEngine::ReadVariable(std::string_view name) {
  const Variable* variable = Lookup(name);
  if (variable == nullptr) {
    // An undefined variable reads as an empty text. $$ system names never raise the error.
    if (mode_ != 0 && !IsSystemName(name)) {
      services_.Raise(ScriptError::kUndefinedVariable, {std::string(LookupName(name))});
    }
    return Value::String({});
  }
  const std::optional<std::string_view> index_text = FieldIndexText(name);
  // Without an index, or on a variable with no separator, the whole value is read, so $x:2 of a
  // plain variable gives all of $x.
  if (!index_text || variable->separator == 0) return ValueOfText(variable->value, variable->kind());
  const Value index = FieldIndexValue(*index_text);
  // A negative or non-integer index reads as an empty text.
  if (index.kind != ValueKind::kInteger || index.number < 0) return Value::String({});
  const std::string field = ReadField(*variable, static_cast<std::size_t>(index.number));
  return ValueOfText(field, KindOf(variable->type, field));
}

bool ScriptEngine::AssignText(std::string_view name, std::string_view text) {
  if (name.empty() || name[0] != '$') {
    services_.Raise(ScriptError::kDollarExpected);
    return false;
  }
  // A text longer than kMaxValueSize is refused, and the variable keeps its value.
  if (text.size() > kMaxValueSize) {
    services_.Raise(ScriptError::kBadExpression);
    return false;
  }
  Variable* variable = Lookup(name);
  // An unknown name becomes a new global, even in mode 2, where the error is raised as well.
  if (variable == nullptr) {
    if (mode_ == 2 && !IsSystemName(name)) {
      services_.Raise(ScriptError::kUndefinedVariable, {std::string(LookupName(name))});
    }
    variable = &globals_.Obtain(LookupName(name));
  }
  if (const std::optional<std::string_view> index_text = FieldIndexText(name)) {
    const Value index = FieldIndexValue(*index_text);
    // An unusable index leaves the variable untouched and still counts as success.
    if (index.kind != ValueKind::kInteger || index.number < 0) return true;
    if (!AssignField(*variable, static_cast<std::size_t>(index.number), text)) {
      services_.Raise(ScriptError::kBadExpression);
      return false;
    }
    return true;
  }
  variable->value.assign(text);
  // A whole assignment makes the variable a plain text again, so an earlier separator no longer
  // splits it.
  variable->separator = 0;
  return true;
}

// The N of a field reference $name:N. A '$' index is read whole, so that a
// chain $a:$b:$c:... does not nest one read in another.
Value ScriptEngine::FieldIndexValue(std::string_view text) {
  if (!text.empty() && text[0] == '$') return ReadVariable(LookupName(text));
  return ValueOfText(text, KindOfText(text));
}

std::string ScriptEngine::OperandText(std::string_view text) {
  if (!text.empty() && text[0] == '$') return ValueText(ReadVariable(text));
  // One pair of surrounding quotes is removed, so "ab" gives ab. A single quote character on its
  // own stays as written.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

Value ScriptEngine::OperandValue(std::string_view text) {
  if (!text.empty() && text[0] == '$') return ReadVariable(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return Value::String(std::string(text.substr(1, text.size() - 2)));
  }
  return ValueOfText(text, KindOfText(text));
}

std::optional<Value> ScriptEngine::Evaluate(std::string_view expression) {
  EngineReader reader(*this);
  std::optional<Value> value = EvaluateExpression(expression, reader, services_);
  // Every failed evaluation raises the bad-expression error here, so callers only need to check
  // for an empty result.
  if (!value) services_.Raise(ScriptError::kBadExpression);
  return value;
}

void ScriptEngine::AssignExpression(std::string_view name, std::string_view op, std::string_view expression) {
  // Written again only when the tick moved or the script changed the text.
  if (const long long now = TickCount(); now != last_tick_ || tick_count_->value != last_tick_text_) {
    last_tick_ = now;
    last_tick_text_ = std::to_string(now);
    tick_count_->value = last_tick_text_;
    tick_count_->separator = 0;
  }
  std::optional<Value> result = Evaluate(expression);
  if (!result) return;

  Variable* target = Lookup(name);
  const DeclaredType type = target != nullptr ? target->type : DeclaredType::kNone;
  // The whole variable, found: read and written here without a second lookup.
  const bool whole = target != nullptr && !FieldIndexText(name);
  // The append path is taken when either side is a text. A variable declared integer or real
  // refuses a text append.
  if (op == "+=" && whole &&
      (result->kind == ValueKind::kString || target->kind() == ValueKind::kString)) {
    // Appending to a text: in place, so that a loop building a text takes
    // time in proportion to its length.
    if (type == DeclaredType::kInteger || type == DeclaredType::kReal) {
      services_.Raise(ScriptError::kBadExpression);
      return;
    }
    const std::size_t before = target->value.size();
    AppendValueText(target->value, *result);
    if (target->value.size() > kMaxValueSize) {
      target->value.resize(before);  // the variable keeps its value
      services_.Raise(ScriptError::kBadExpression);
      return;
    }
    target->separator = 0;
    return;
  }
  if (op != "=") {
    // += and -= combine the target's value, of its own kind, with the result.
    const Value current = whole ? ValueOfText(target->value, target->kind()) : ReadVariable(name);
    const Operator combine = op == "+=" ? Operator::kAdd : Operator::kSubtract;
    // On texts, -= puts the result in front of the value, as '-' does.
    std::optional<Value> combined = ApplyOperator(current, combine, *result, services_);
    if (!combined) {
      services_.Raise(ScriptError::kBadExpression);
      return;
    }
    result = std::move(combined);
  }
  if ((type == DeclaredType::kInteger || type == DeclaredType::kReal) && result->kind == ValueKind::kString) {
    services_.Raise(ScriptError::kBadExpression);
    return;
  }
  // An integer variable truncates a real result toward zero: 3.7 becomes 3 and -3.7 becomes -3. A
  // value outside the integer range stays real.
  if (type == DeclaredType::kInteger && result->kind == ValueKind::kReal) {
    const double truncated = std::trunc(result->number);
    *result = FitsInteger(truncated) ? Value::Integer(truncated) : Value::Real(truncated);
  } else if (type == DeclaredType::kReal && result->kind == ValueKind::kInteger) {
    result->kind = ValueKind::kReal;
  }
  std::string text = result->kind == ValueKind::kString ? std::move(result->text) : ValueText(*result);
  // A field target goes through AssignText for its index handling. A whole variable that was found
  // is written directly.
  if (!whole) {
    AssignText(name, text);
  } else if (text.size() > kMaxValueSize) {
    services_.Raise(ScriptError::kBadExpression);
  } else {
    target->value = std::move(text);
    target->separator = 0;
  }
}

// --- classes and objects

void ScriptEngine::RegisterClass(std::string name, ObjectFactory factory) {
  classes_[std::move(name)] = std::move(factory);
}

// Returns a non-owning pointer. The object stays owned by the table, or by the object it is a
// member of.
ScriptObject* ScriptEngine::FindObject(std::string_view name) { return SharedObject(name).get(); }

}  // namespace zephyra::script
