// Script variables and the lists that hold them: the global frame, a
// function's local frame, the data members of an object, and the argument
// bindings of a call. A variable is shared by whoever refers to it (a
// binding by reference keeps the caller's variable alive even when its list
// goes away first).
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace zephyra::script {

struct Variable {
  std::string value;  // never absent: an empty value is the empty text
  char separator = 0;  // field separator set by `parse`, 0 when none
  DeclaredType type = DeclaredType::kNone;

  ValueKind kind() const { return KindOf(type, value); }
};

// The part of a name that lookup uses: everything before the first ':'.
std::string_view LookupName(std::string_view name);
// The field index text after the first ':' of a name, or none.
std::optional<std::string_view> FieldIndexText(std::string_view name);

// Variables by name (with their leading '$').
class VariableList {
 public:
  Variable* Find(std::string_view name) const;
  // The variable `name`, made empty when it did not exist.
  Variable& Obtain(std::string_view name);
  std::shared_ptr<Variable> Share(std::string_view name) const;
  void Clear() { variables_.clear(); }
  bool empty() const { return variables_.empty(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::shared_ptr<Variable>, NameHash, std::equal_to<>> variables_;
};

// One parameter of a running function: by value it owns a fresh variable,
// by reference it shares the caller's.
struct ArgumentBinding {
  std::string parameter;
  std::shared_ptr<Variable> variable;
  bool by_reference = false;
};
using ArgumentBindings = std::vector<ArgumentBinding>;

Variable* FindBinding(const ArgumentBindings& bindings, std::string_view name);

// Field access of `parse`: the value split at the separator.
// Field `index` (from 0) of the value, empty past the end; the whole value
// when the variable has no separator.
std::string ReadField(const Variable& variable, std::size_t index);
// Replaces field `index` when it exists, appends when it is the empty last
// field, and does nothing beyond the last one. False when the new value
// would pass kMaxValueSize (nothing changes then).
bool AssignField(Variable& variable, std::size_t index, std::string_view text);

// The separator `parse` takes from a value: its first byte, with "\\", "\n",
// "\r" and "\t" written as a backslash and a letter; 0 for an empty text.
char SeparatorOf(std::string_view text);

}  // namespace zephyra::script
