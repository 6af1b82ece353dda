/*
 * Stores named string variables in creation order, with a hash index from each name to its
 * position, and expands marker-delimited references in texts by reading the store. Find and Add
 * keep the vector and the index in step: Add records the position before appending, so each index
 * value is its entry's slot.
 */
#include "wml/source/variables.h"

namespace zephyra::wml {

VariableStore::Entry* VariableStore::Find(std::string_view name) {
  const auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

// Called only after Find missed, so the name is not yet indexed; entries_.size() before
// emplace_back is the slot the new entry lands in.
VariableStore::Entry& VariableStore::Add(std::string_view name, std::string value) {
  index_.emplace(std::string(name), entries_.size());
  return entries_.emplace_back(Entry{std::string(name), std::move(value)});
}

std::string VariableStore::GetVariable(std::string_view name) {
  if (Entry* entry = Find(name)) return entry->value;
  return Add(name, std::string()).value;
}

std::optional<std::string_view> VariableStore::FindVariable(std::string_view name) const {
  const auto it = index_.find(std::string(name));
  if (it == index_.end()) return std::nullopt;
  return std::string_view(entries_[it->second].value);
}

void VariableStore::SetVariable(std::string_view name, std::string_view value) {
  Entry* entry = Find(name);
  // A view of the entry's own value needs no work, since its tabs and line breaks were removed
  // when it was stored.
  if (entry && value.data() == entry->value.data() && value.size() == entry->value.size()) return;
  std::string cleaned;
  cleaned.reserve(value.size());
  for (char c : value)
    if (c != '\t' && c != '\r' && c != '\n') cleaned.push_back(c);
  if (entry) {
    entry->value = std::move(cleaned);
  } else {
    Add(name, std::move(cleaned));
  }
}

std::string ExpandVariables(VariableStore& store, std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto marker = text.find(kVariableMarker, i);
    if (marker == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, marker - i));
    // Example, writing the marker as %: "a%x%b" gives "a", the value of x, then "b"; "a%x" takes
    // "x" as the name and ends the text.
    const auto close = text.find(kVariableMarker, marker + 1);
    const auto name_end = close == std::string_view::npos ? text.size() : close;
    out.append(store.GetVariable(text.substr(marker + 1, name_end - marker - 1)));
    i = close == std::string_view::npos ? text.size() : close + 1;
  }
  return out;
}

}  // namespace zephyra::wml
