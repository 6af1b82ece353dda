// The variable store of a phone's browser state, and the expansion of the
// runtime variable markers (byte 0x04, name, byte 0x04) in deck texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zephyra::wml {

inline constexpr char kVariableMarker = '\x04';

class VariableStore {
 public:
  // The value; a missing variable is created with the empty value.
  std::string GetVariable(std::string_view name);
  // The value, or none; never creates.
  std::optional<std::string_view> FindVariable(std::string_view name) const;
  // Creates the variable when missing and stores the value without its tabs,
  // carriage returns and line feeds. Passing the stored value itself leaves it.
  void SetVariable(std::string_view name, std::string_view value);
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  struct Entry {
    std::string name;
    std::string value;
  };
  // Newest first, as they were created.
  std::vector<Entry> Entries() const { return {entries_.rbegin(), entries_.rend()}; }
  std::size_t size() const { return entries_.size(); }

 private:
  Entry* Find(std::string_view name);
  Entry& Add(std::string_view name, std::string value);

  std::vector<Entry> entries_;  // oldest first
  // Position of each name in entries_, so that decks with many variables
  // stay fast to expand.
  std::unordered_map<std::string, std::size_t> index_;
};

// Replaces every marked reference with the variable's value (creating empty
// variables for unknown names). The name is used as written, with any
// ":escape" suffix; values are not escaped. A marker without its closing
// partner takes the rest of the text as the name.
std::string ExpandVariables(VariableStore& store, std::string_view text);

}  // namespace zephyra::wml
