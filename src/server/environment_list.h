// Caret-terminated field lists: a text of entries, each ended by "^", in
// which "\" and "^" inside an entry are written with a "\" in front. The
// local server passes a request's CGI environment this way (entries
// NAME=VALUE), and the portal's synchronisation answers use the same form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra::server {

// Appends `entry`, escaped, followed by "^".
void AppendEnvironment(std::string& list, std::string_view entry);

// Reads the entries of a list one at a time, unescaped.
class EnvironmentCursor {
 public:
  explicit EnvironmentCursor(std::string_view list) : list_(list) {}

  // The next entry, or none when the list has no more. A last entry without
  // its closing "^" still counts.
  std::optional<std::string> NextEnvironmentEntry();
  // The next entry converted to an integer as the profile numbers are: leading
  // blanks and a sign, digits up to the first other character, 0 without
  // digits, held at the integer range's ends.
  std::optional<int> NextEnvironmentInteger();
  std::optional<long long> NextEnvironmentLong();

 private:
  std::string_view list_;
  std::size_t position_ = 0;
};

// The value of the first entry NAME=VALUE whose name is `name` (exact case),
// or none.
std::optional<std::string> FindEnvironmentValue(std::string_view list, std::string_view name);

}  // namespace zephyra::server
