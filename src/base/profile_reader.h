// Private-profile (INI) files read the way Windows reads them: section and
// key names match without regard to case, blanks around names and values are
// trimmed, a value in matching quotes loses them, the first section of a name
// is the one searched and its first key of a name wins, lines without "=" and
// comment lines (first non-blank ";") are ignored. Phone definitions, device
// lists and the settings store are such files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"

namespace zephyra {

// The default handed to the profile read; a value equal to it counts as absent.
inline constexpr std::string_view kProfileDefault = "AdEfAuLtStRiNgFoRGeTPrIvAtEPrOfIlEsTrInG";

// Values are read into a buffer of this size: at most one byte less is kept.
inline constexpr std::size_t kProfileValueBuffer = 1024;

// One line of a profile file.
struct ProfileLine {
  enum class Kind { kOther, kSection, kEntry };
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entry value, trimmed and without matching quotes
};
ProfileLine ClassifyProfileLine(std::string_view line);

// The lines of a profile text, split at "\n", "\r" or both.
std::vector<std::string_view> SplitProfileLines(std::string_view text);

// A parsed profile text.
class ProfileDocument {
 public:
  ProfileDocument() = default;
  explicit ProfileDocument(std::string_view text);

  // The value as it stands in the file, or none when the section or key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The value as the profile read gives it: cut to the read buffer and at a
  // zero byte; the default text counts as absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Value() converted by ProfileInteger().
  std::optional<int> Integer(std::string_view section, std::string_view key) const;

  // The line (counted from 1) that holds the value Find() gives, or none.
  std::optional<std::size_t> Line(std::string_view section, std::string_view key) const;

  // Whether the text has a section of the name.
  bool HasSection(std::string_view section) const;

 private:
  struct Entry {
    std::string value;
    std::size_t line = 0;
  };
  const Entry* FindEntry(std::string_view section, std::string_view key) const;

  // Folded section name -> folded key name -> entry; only the first of each name is kept.
  std::unordered_map<std::string, std::unordered_map<std::string, Entry>> sections_;
};

// The decimal number at the start of a text: leading blanks and one sign
// allowed, digits up to the first other character, 0 without digits; values
// beyond the integer range are held at its ends.
int ProfileInteger(std::string_view text);

// A profile file read whole. Fails, with the file's name and the reason, when
// it cannot be read; every line of a file that can be read is accepted.
Result<ProfileDocument> ReadProfileFile(std::string_view file);

// The profile read of one key of a file: none when the file, the section or
// the key is missing (ReadProfileFile() tells why a file cannot be read).
std::optional<std::string> ReadProfileValue(std::string_view section, std::string_view key,
                                            std::string_view file);
std::optional<int> ReadProfileInteger(std::string_view section, std::string_view key,
                                      std::string_view file);

}  // namespace zephyra
