/*
 * Looks up script variables by name, and reads or rewrites the separator-delimited fields that
 * `parse` sets on a variable's value. Variables live behind shared pointers, so a reference
 * returned by Obtain stays valid as the map grows, and Share hands out ownership to by-reference
 * bindings. Field access first locates a field's byte range with FieldRange, then reads it or
 * replaces it in place.
 */
#include "script/variables.h"

namespace zephyra::script {

// Without a ':', find gives npos and the whole name is used: "$a:2" looks up "$a", and "$a" looks
// up itself.
std::string_view LookupName(std::string_view name) { return name.substr(0, name.find(':')); }

std::optional<std::string_view> FieldIndexText(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return name.substr(colon + 1);
}

Variable* VariableList::Find(std::string_view name) const {
  // The transparent hash and equal_to<> let a string_view be looked up without building a
  // std::string.
  const auto it = variables_.find(name);
  return it == variables_.end() ? nullptr : it->second.get();
}

Variable& VariableList::Obtain(std::string_view name) {
  auto it = variables_.find(name);
  if (it == variables_.end()) it = variables_.emplace(std::string(name), std::make_shared<Variable>()).first;
  return *it->second;
}

std::shared_ptr<Variable> VariableList::Share(std::string_view name) const {
  const auto it = variables_.find(name);
  return it == variables_.end() ? nullptr : it->second;
}

Variable* FindBinding(const ArgumentBindings& bindings, std::string_view name) {
  for (const ArgumentBinding& binding : bindings) {
    // This is a linear search; with duplicate parameter names, the first binding wins.
    if (binding.parameter == name) return binding.variable.get();
  }
  return nullptr;
}

namespace {

// The byte range of field `index`, or none past the last field.
std::optional<std::pair<std::size_t, std::size_t>> FieldRange(std::string_view value, char separator,
                                                               std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t next = value.find(separator, start);
    if (next == std::string_view::npos) return std::nullopt;
    start = next + 1;
  }
  // With the value "a,b," and the separator ',', field 2 is the empty range (4, 4) after the last
  // separator, and field 3 has no range.
  const std::size_t end = value.find(separator, start);
  return std::make_pair(start, end == std::string_view::npos ? value.size() : end);
}

}  // namespace

std::string ReadField(const Variable& variable, std::size_t index) {
  if (variable.separator == 0) return variable.value;
  const auto range = FieldRange(variable.value, variable.separator, index);
  if (!range) return {};
  return variable.value.substr(range->first, range->second - range->first);
}

bool AssignField(Variable& variable, std::size_t index, std::string_view text) {
  if (variable.separator == 0) return true;
  const auto range = FieldRange(variable.value, variable.separator, index);
  if (!range) return true;
  const std::size_t old_size = range->second - range->first;
  // old_size is part of the current value, so the subtraction cannot wrap.
  if (variable.value.size() - old_size + text.size() > kMaxValueSize) return false;
  // The empty last field (the value ends with its separator) is appended to;
  // any other field is replaced.
  variable.value.replace(range->first, old_size, text);
  return true;
}

char SeparatorOf(std::string_view text) {
  if (text.empty()) return 0;
  // A lone backslash, or a backslash before any other letter, gives the backslash itself.
  if (text[0] == '\\' && text.size() > 1) {
    switch (text[1]) {
      case '\\': return '\\';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      default: break;
    }
  }
  return text[0];
}

}  // namespace zephyra::script
