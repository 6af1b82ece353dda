// How object classes plug into the engine. `new CLASS $obj, A, ...` finds the
// class's factory, which builds the object from the arguments A, ...; the
// object is then registered in the engine's object table under `$obj`.
// `$obj.METHOD A, ...` hands METHOD and the arguments to the object's
// CallMethod. Both see their arguments through a BuiltinCall, which also
// serves the built-in commands: argument texts, their values as operands,
// result arguments stored into variables, and errors raised to the engine.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_services.h"

namespace zephyra::script {

class ScriptEngine;
class BuiltinCall;

class ScriptObject {
 public:
  virtual ~ScriptObject() = default;
  // The class name as `new` names it ("Date").
  virtual std::string_view class_name() const = 0;
  // Runs a method (its name as written, case-sensitive); false when the class
  // has no such method, for which the engine raises 1011.
  virtual bool CallMethod(std::string_view method, BuiltinCall& call) = 0;
};

// Builds an object from the arguments after `$obj`; null when it cannot be
// built, after raising the reason on `call` (with termination requested for
// 1041, 1042 and bad formats: `call.creating()` is true).
using ObjectFactory = std::function<std::unique_ptr<ScriptObject>(BuiltinCall& call)>;

// The arguments of one built-in command, method call or object creation.
class BuiltinCall {
 public:
  BuiltinCall(ScriptEngine& engine, std::span<const std::string> arguments, bool creating)
      : engine_(engine), arguments_(arguments), creating_(creating) {}

  std::size_t count() const { return arguments_.size(); }
  // Argument i as written (quotes kept); empty past the last one.
  std::string_view text(std::size_t i) const;
  // Argument i as an operand: a '$' variable gives its value (or field), a
  // quoted text the text between the quotes, anything else itself.
  std::string Operand(std::size_t i);
  // Argument i as a number, when its operand is an integer or a real.
  std::optional<double> Number(std::size_t i);
  // Stores `value` into the variable named by argument i (a result
  // argument); its declared type stays. Raises 1040 and stores nothing when
  // the argument is no '$' name, 1041 when it is missing.
  bool Store(std::size_t i, std::string_view value);

  // Raises an error for this statement. Termination is requested when
  // `terminate` says so; use RaiseCreating for the errors that end a run
  // only while an object is being created (1041, 1042).
  void Raise(ScriptError error, std::vector<std::string> texts = {}, bool terminate = false);
  void RaiseCreating(ScriptError error, std::vector<std::string> texts = {});
  bool creating() const { return creating_; }

  // The object registered under `name` ("$d"), or null.
  ScriptObject* FindObject(std::string_view name);
  ScriptEngine& engine() { return engine_; }

 private:
  ScriptEngine& engine_;
  std::span<const std::string> arguments_;
  bool creating_;
};

}  // namespace zephyra::script
