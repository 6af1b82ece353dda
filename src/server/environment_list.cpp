/*
 * Writes and reads caret-terminated entry lists. AppendEnvironment escapes each entry,
 * EnvironmentCursor walks a list entry by entry undoing that escaping, and FindEnvironmentValue
 * scans a whole list with a cursor for one NAME=VALUE entry.
 */
#include "server/environment_list.h"

#include <limits>

#include "base/profile_reader.h"

namespace zephyra::server {

void AppendEnvironment(std::string& list, std::string_view entry) {
  for (char c : entry) {
    if (c == '\\' || c == '^') list.push_back('\\');
    list.push_back(c);
  }
  list.push_back('^');
}

std::optional<std::string> EnvironmentCursor::NextEnvironmentEntry() {
  if (position_ >= list_.size()) return std::nullopt;
  std::string entry;
  while (position_ < list_.size()) {
    const char c = list_[position_++];
    if (c == '^') break;
    // A backslash takes the next byte literally, so "a\^b^" reads as "a^b"; a backslash that is
    // the list's last byte is kept as it is.
    if (c == '\\' && position_ < list_.size()) {
      entry.push_back(list_[position_++]);
    } else {
      entry.push_back(c);
    }
  }
  return entry;
}

std::optional<int> EnvironmentCursor::NextEnvironmentInteger() {
  const auto entry = NextEnvironmentEntry();
  if (!entry) return std::nullopt;
  return ProfileInteger(*entry);
}

std::optional<long long> EnvironmentCursor::NextEnvironmentLong() {
  const auto value = NextEnvironmentInteger();
  if (!value) return std::nullopt;
  return *value;
}

std::optional<std::string> FindEnvironmentValue(std::string_view list, std::string_view name) {
  EnvironmentCursor cursor(list);
  while (auto entry = cursor.NextEnvironmentEntry()) {
    // The entry must be longer than the name and have '=' right after it, so neither "PATH" alone
    // nor "PATHX=1" matches the name "PATH".
    if (entry->size() > name.size() && entry->compare(0, name.size(), name) == 0 && (*entry)[name.size()] == '=') {
      return entry->substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace zephyra::server
