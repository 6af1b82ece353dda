/*
 * Parses profile text into a two-level map keyed by case-folded names and answers lookups from it.
 * SplitProfileLines cuts the text into views, ClassifyProfileLine sorts each view into a section
 * header, an entry or other, and the constructor keeps the first section of each folded name and
 * the first entry of each folded key, with its line number. Find and Line read that map through
 * FindEntry, while Value adds the zero-byte cut, the buffer cut and the default check. The
 * ReadProfile* helpers read the whole file again on every call.
 */
#include "base/profile_reader.h"

#include <climits>

#include "base/file_io.h"
#include "base/text_case.h"

namespace zephyra {
namespace {

// Line breaks are not blanks here, because SplitProfileLines has already removed them;
// ProfileInteger adds them itself when it skips leading space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

ProfileLine ClassifyProfileLine(std::string_view line) {
  const std::string_view text = Trim(line);
  // Blank lines and comment lines become kOther, which both the constructor and the settings
  // writer skip.
  if (text.empty() || text.front() == ';') return {};
  if (text.front() == '[') {
    // rfind takes the last ']', so a name may hold ']' ("[a]b]" gives "a]b"), and any text after
    // it is dropped. A '[' line without ']' is ignored and is never read as an entry.
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos) return {};
    return {ProfileLine::Kind::kSection, Trim(text.substr(1, close - 1)), {}};
  }
  // Only the first '=' splits, so a value may hold '=': "k = a=b" gives key "k" and value "a=b".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view value = Trim(text.substr(equals + 1));
  // Quotes go only when the same quote character both opens and closes a value of at least two
  // bytes, so a lone '"' stays. The inner text is not trimmed again, which keeps quoted blanks.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  // The name and value are views into the caller's line and stay valid only while that text lives.
  return {ProfileLine::Kind::kEntry, Trim(text.substr(0, equals)), value};
}

std::vector<std::string_view> SplitProfileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // Each of "\r", "\n" and "\r\n" ends one line. "\n\r" counts as two breaks, so "a\n\rb" yields
    // "a", "" and "b".
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    // A final break adds no empty last line, and empty text gives no lines at all: "a\n" yields
    // only "a".
    start = end + 1;
  }
  return lines;
}

ProfileDocument::ProfileDocument(std::string_view text) {
  // Entries are dropped while this is nullptr, that is before the first header or inside a
  // repeated section. Pointers to unordered_map elements stay valid when later sections rehash the
  // map.
  std::unordered_map<std::string, Entry>* current = nullptr;
  const std::vector<std::string_view> lines = SplitProfileLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProfileLine parsed = ClassifyProfileLine(lines[i]);
    if (parsed.kind == ProfileLine::Kind::kSection) {
      // A later section of a name already seen is never searched.
      auto [it, inserted] = sections_.try_emplace(FoldCase(parsed.name));
      current = inserted ? &it->second : nullptr;
    } else if (parsed.kind == ProfileLine::Kind::kEntry && current != nullptr) {
      // try_emplace keeps the first entry of a folded key. i + 1 counts lines from 1, and a "\r\n"
      // pair counts as one line.
      current->try_emplace(FoldCase(parsed.name), Entry{std::string(parsed.value), i + 1});
    }
  }
}

const ProfileDocument::Entry* ProfileDocument::FindEntry(std::string_view section,
                                                         std::string_view key) const {
  // Names are folded the same way as at parse time, so "phones" finds "[PHONES]".
  const auto s = sections_.find(FoldCase(section));
  if (s == sections_.end()) return nullptr;
  const auto k = s->second.find(FoldCase(key));
  if (k == s->second.end()) return nullptr;
  return &k->second;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return std::nullopt;
  return entry->value;
}

std::optional<std::size_t> ProfileDocument::Line(std::string_view section,
                                                 std::string_view key) const {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return std::nullopt;
  return entry->line;
}

bool ProfileDocument::HasSection(std::string_view section) const {
  return sections_.contains(FoldCase(section));
}

std::optional<std::string> ProfileDocument::Value(std::string_view section,
                                                  std::string_view key) const {
  std::optional<std::string> value = Find(section, key);
  if (!value) return std::nullopt;
  // The zero-byte cut comes first: "ab\0cd" becomes "ab" before any length cut.
  if (const std::size_t zero = value->find('\0'); zero != std::string::npos) value->resize(zero);
  // At most 1023 bytes are kept, so a 2000-byte value keeps its first 1023.
  if (value->size() > kProfileValueBuffer - 1) value->resize(kProfileValueBuffer - 1);
  if (*value == kProfileDefault) return std::nullopt;
  return value;
}

std::optional<int> ProfileDocument::Integer(std::string_view section,
                                            std::string_view key) const {
  const std::optional<std::string> value = Value(section, key);
  if (!value) return std::nullopt;
  return ProfileInteger(*value);
}

// Skips leading blanks and line breaks, reads at most one sign, then reads digits up to the first
// other byte. "  -12abc" gives -12, and "abc" or "+-5" gives 0.
int ProfileInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // n is held at INT_MAX + 1, so it cannot overflow and, once negated, it is exactly INT_MIN.
    // "-99999999999" gives INT_MIN, and "99999999999" is brought down to INT_MAX below.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  return static_cast<int>(n);
}

Result<ProfileDocument> ReadProfileFile(std::string_view file) {
  const auto bytes = ReadWholeFile(file);
  // The reason from ReadWholeFile follows the file name, so the message names both.
  if (!bytes) return Error("cannot read " + std::string(file) + ": " + bytes.reason());
  // The document copies names and values into its own strings, so these bytes may go when the
  // function returns.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return ProfileDocument(text);
}

std::optional<std::string> ReadProfileValue(std::string_view section, std::string_view key,
                                            std::string_view file) {
  const Result<ProfileDocument> document = ReadProfileFile(file);
  // A file that cannot be read gives none, just as a missing key does, and its reason is dropped.
  if (!document) return std::nullopt;
  return document->Value(section, key);
}

std::optional<int> ReadProfileInteger(std::string_view section, std::string_view key,
                                      std::string_view file) {
  const std::optional<std::string> value = ReadProfileValue(section, key, file);
  if (!value) return std::nullopt;
  return ProfileInteger(*value);
}

}  // namespace zephyra
