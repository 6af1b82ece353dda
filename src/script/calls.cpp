// call: finding the function (in the running module, in another script file
// for MODULE:FUNCTION, among a script class's methods inside an object
// context) and binding its arguments by value or by reference.
#include <utility>

#include "script/activation.h"
#include "script/script_engine.h"

namespace zephyra::script {
namespace {

// The prefix of the names of modules registered for a MODULE:FUNCTION call.
constexpr std::string_view kGeneratedModulePrefix = "LDSC_";

}  // namespace

// The lookup order is the activation's locals, then the arguments bound to its parameters, then
// its object's data, then the globals. The first holder of the name wins, so a local hides a
// global of the same name.
std::shared_ptr<Variable> ScriptEngine::ShareVariable(std::string_view name) {
  const std::string_view key = LookupName(name);
  if (const Activation* a = current_) {
    if (a->locals) {
      if (auto v = a->locals->Share(key)) return v;
    }
    for (const ArgumentBinding& binding : a->bindings) {
      if (binding.parameter == key) return binding.variable;
    }
    if (a->object) {
      if (auto v = a->object->data().Share(key)) return v;
    }
  }
  if (auto v = globals_.Share(key)) return v;
  // A variable passed by reference that does not exist yet is made global.
  globals_.Obtain(key);
  return globals_.Share(key);
}

// An argument beginning with '$' shares the caller's variable, so the callee's writes reach it.
// Any other argument is evaluated once now into a fresh variable, giving the callee a copy.
// Parameter names are left empty here and filled in by CallFunctionNamed.
ArgumentBindings ScriptEngine::BindArguments(std::span<const std::string> arguments) {
  ArgumentBindings bindings;
  bindings.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    ArgumentBinding binding;
    if (!argument.empty() && argument[0] == '$') {
      binding.variable = ShareVariable(argument);
      binding.by_reference = true;
    } else {
      binding.variable = std::make_shared<Variable>();
      binding.variable->value = OperandText(argument);
    }
    bindings.push_back(std::move(binding));
  }
  return bindings;
}

// Paths are compared exactly as texts. An unknown path gets a new module named by the prefix
// followed by the incremented counter, so each generated name is distinct.
ScriptModule& ScriptEngine::ModuleForPath(std::string_view path) {
  for (const auto& module : modules_) {
    if (module->path == path) return *module;
  }
  std::string name(kGeneratedModulePrefix);
  name += std::to_string(++generated_modules_);
  return RegisterModule(name, path);
}

// Walks from the class up through its bases, so a method of a derived class hides the base's. For
// each class, it joins the class name and method name with kMethodSeparator and looks first in the
// given module, then in the class's home module when that is loaded. A hit in the home module
// replaces module, so the function runs there.
const ScriptFunction* ScriptEngine::FindClassFunction(const ScriptClass& script_class, std::string_view name,
                                                      ScriptModule*& module) {
  for (const ScriptClass* c = &script_class; c != nullptr; c = c->base) {
    std::string qualified = c->name;
    qualified += kMethodSeparator;
    qualified += name;
    if (module != nullptr) {
      if (const ScriptFunction* f = module->FindFunction(qualified)) return f;
    }
    if (ScriptModule* home = FindModule(c->module); home != nullptr && home->loaded) {
      if (const ScriptFunction* f = home->FindFunction(qualified)) {
        module = home;
        return f;
      }
    }
  }
  return nullptr;
}

void ScriptEngine::Call(Activation& a, const Statement& statement) {
  // A call without arguments does nothing. The function name is itself evaluated through
  // OperandText, so it can come from a variable.
  if (statement.arguments.empty()) return;
  const std::string name = OperandText(statement.arguments[0]);
  CallFunctionNamed(a, name, std::span(statement.arguments).subspan(1));
}

void ScriptEngine::CallFunctionNamed(Activation& a, std::string_view name, std::span<const std::string> arguments) {
  ScriptModule* module = a.module;
  std::string_view function_name = name;
  // MODULE:FUNCTION names a function of another script file by its path.
  if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos && colon > 0) {
    module = &ModuleForPath(name.substr(0, colon));
    function_name = name.substr(colon + 1);
    if (!EnsureLoaded(*module)) {
      services_.Raise(ScriptError::kUnknownFunction, {std::string(name)});
      return;
    }
  }

  const ScriptFunction* function = nullptr;
  std::shared_ptr<ScriptClassObject> object;
  if (const std::size_t separator = function_name.find(kMethodSeparator); separator != std::string_view::npos) {
    // CLASS%%METHOD only from inside an object of that class.
    if (!a.object || !IsClassOrBase(a.object->script_class(), function_name.substr(0, separator))) {
      services_.Raise(ScriptError::kOutsideClass, {std::string(name)});
      return;
    }
    // An explicitly qualified name is looked up only in the module, without walking base classes.
    function = module->FindFunction(function_name);
    object = a.object;
  } else if (a.object) {
    // An unqualified name inside an object tries the class methods first. Only a method hit
    // carries the object along; a plain module function found below runs without an object.
    function = FindClassFunction(a.object->script_class(), function_name, module);
    if (function != nullptr) object = a.object;
  }
  if (function == nullptr) function = module->FindFunction(function_name);
  if (function == nullptr) {
    services_.Raise(ScriptError::kUnknownFunction, {std::string(name)});
    return;
  }
  // The argument count must match the parameters exactly; there are no defaults and no extra
  // arguments.
  if (function->parameter_count() != arguments.size()) {
    services_.Raise(ScriptError::kArgumentCount, {std::string(name)});
    return;
  }
  ArgumentBindings bindings = BindArguments(arguments);
  // Each binding receives its parameter name in order, which ShareVariable matches inside the
  // callee.
  for (std::size_t i = 0; i < bindings.size(); ++i) bindings[i].parameter = LookupName(function->parameters[i]);
  RunFunction(*module, *function, Invocation::kCall, std::move(bindings), std::move(object));
}

}  // namespace zephyra::script
