/*
 * Keeps registry-style settings in one INI file per store, which is read whole for each read and
 * rewritten whole for each write. Read turns the file text into SettingsValues, whose lookups go
 * through ProfileDocument, so reads follow its case folding and its first-wins rules. WriteText
 * checks the texts, reads the old file, scans its lines with ClassifyProfileLine to find where the
 * entry goes, rebuilds the text line by line and hands it to WriteFileSafely. A missing file
 * counts as an empty store for both reading and writing.
 */
#include "base/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/path_service.h"
#include "base/text_case.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProductFolder = "zephyra";
constexpr std::string_view kSettingsFile = "settings.ini";

// The text of the store's file: empty when the file does not exist yet.
Result<std::string> ReadFileText(const std::string& file) {
  // Only kMissing counts as empty. kUnreachable or a failed read gives an error, so WriteText
  // never replaces a file it could not read.
  if (ProbePath(file) == PathState::kMissing) return std::string();
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return Error("cannot read the settings file " + file + ": " + bytes.reason());
  return std::string(bytes->begin(), bytes->end());
}

bool Storable(std::string_view text) {
  // The explicit length 3 keeps the zero byte in the set; a view built from the plain literal
  // would stop in front of it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Whether a key path and a value name can be written so that they are read
// back as written: a section or entry name loses surrounding blanks when read,
// so such a key could be written but never found again.
Status CheckNames(std::string_view key, std::string_view name, std::string_view value) {
  if (!Storable(key)) return Error("the key path holds a line break or a zero byte");
  if (!Storable(name)) return Error("the value name holds a line break or a zero byte");
  if (!Storable(value)) return Error("the value holds a line break or a zero byte");
  if (key.empty()) return Error("the key path is empty");
  if (IsBlank(key.front()) || IsBlank(key.back())) return Error("the key path begins or ends with a blank");
  if (name.empty()) return Error("the value name is empty");
  // A '=' in the name would be read back as the start of the value.
  if (name.find('=') != std::string_view::npos) return Error("the value name holds \"=\"");
  if (IsBlank(name.front()) || IsBlank(name.back())) return Error("the value name begins or ends with a blank");
  // A name starting with ';' would read as a comment and one starting with '[' as a header, so the
  // entry would vanish.
  if (name.front() == ';' || name.front() == '[') return Error("the value name begins with \";\" or \"[\"");
  return {};
}

// The entry line for a value; values that the profile read would change
// (surrounding blanks, surrounding quotes) are written in quotes.
std::string EntryLine(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  // The reader strips one pair of matching quotes, so quoting here makes that strip give back the
  // value as written: "'x'" is written as "\"'x'\"" and read back as 'x'. An empty value is
  // written without quotes.
  const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                        value.front() == '"' || value.front() == '\'');
  if (quote) line += '"';
  line += value;
  if (quote) line += '"';
  return line;
}

}  // namespace

SettingsStore::SettingsStore(std::string file) : file_(std::move(file)) {}

std::string SettingsStore::DefaultFile(SettingsRoot root) {
  fs::path folder;
  if (root == SettingsRoot::kLocalMachine) {
    // With HOME "/h" and no usable XDG_CONFIG_HOME, the file is "/h/.config/zephyra/settings.ini".
    // XDG_CONFIG_HOME counts only when it is an absolute path, and an unset or empty HOME gives
    // "/.config".
    folder = "/etc";
  } else if (const char* config = std::getenv("XDG_CONFIG_HOME");
             config != nullptr && *config == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = fs::path(home != nullptr && *home != '\0' ? home : "/") / ".config";
  }
  return (folder / kProductFolder / kSettingsFile).string();
}

SettingsStore SettingsStore::ForRoot(SettingsRoot root) { return SettingsStore(DefaultFile(root)); }

Result<SettingsValues> SettingsStore::Read() const {
  const Result<std::string> text = ReadFileText(file_);
  // The Error converts implicitly into a failed Result<SettingsValues>.
  if (!text) return text.error();
  return SettingsValues(*text);
}

bool SettingsStore::HasKey(std::string_view key) const {
  const Result<SettingsValues> values = Read();
  return values && values->HasKey(key);
}

std::optional<std::string> SettingsStore::ReadText(std::string_view key,
                                                   std::string_view name) const {
  const Result<SettingsValues> values = Read();
  if (!values) return std::nullopt;
  return values->Text(key, name);
}

std::optional<std::uint32_t> SettingsStore::ReadNumber(std::string_view key,
                                                       std::string_view name) const {
  const Result<SettingsValues> values = Read();
  if (!values) return std::nullopt;
  return values->Number(key, name);
}

bool SettingsValues::HasKey(std::string_view key) const { return document_.HasSection(key); }

std::optional<std::string> SettingsValues::Text(std::string_view key, std::string_view name) const {
  return document_.Find(key, name);
}

std::optional<std::uint32_t> SettingsValues::Number(std::string_view key, std::string_view name) const {
  const std::optional<std::string> text = Text(key, name);
  // Only plain decimal text of 1 to 10 digits counts, with no sign or blanks. "4294967295" gives
  // UINT32_MAX, "4294967296" fails the range check, and "00000000012" fails on its length. This
  // reads through Find, so neither the buffer cut nor the default check applies.
  if (!text || text->empty() || text->size() > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (n > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

Status SettingsStore::WriteText(std::string_view key, std::string_view name,
                                std::string_view value) {
  if (Status names = CheckNames(key, name, value); !names) return names;
  // A file that is there but cannot be read is left alone: writing the one
  // value in its place would lose all others.
  const Result<std::string> old = ReadFileText(file_);
  if (!old) return old.error();
  const std::vector<std::string_view> lines = SplitProfileLines(*old);

  // Find the first section of the key, its first entry of the name, and the
  // line after its last entry.
  std::optional<std::size_t> section, entry, insert_at;
  std::string written_name(name);  // an existing value keeps its name as written
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProfileLine parsed = ClassifyProfileLine(lines[i]);
    if (parsed.kind == ProfileLine::Kind::kSection) {
      // Scanning stops at the header that follows the key's first section. Later sections of the
      // same name stay untouched, which matches the reader, since it searches only the first one.
      if (in_section) break;
      if (!section && EqualsIgnoringCase(parsed.name, key)) {
        section = i;
        // insert_at moves past each entry, so a new entry lands after the section's last entry and
        // before any comment or blank lines that follow it.
        insert_at = i + 1;
        in_section = true;
      }
    } else if (in_section && parsed.kind == ProfileLine::Kind::kEntry) {
      insert_at = i + 1;
      if (EqualsIgnoringCase(parsed.name, name)) {
        entry = i;
        // The existing spelling is kept: writing "volume" over "Volume=3" still gives a "Volume="
        // line.
        written_name = parsed.name;
        break;
      }
    }
  }

  std::string text;
  auto add = [&text](std::string_view line) {
    text += line;
    text += '\n';
  };
  // Lines are joined with "\n" whatever break the old file used, and every line, the last one
  // included, ends with one.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (entry && i == *entry) {
      add(EntryLine(written_name, value));
      continue;
    }
    if (!entry && insert_at && i == *insert_at) add(EntryLine(name, value));
    add(lines[i]);
  }
  // When the insert point lies one past the last line, because the section's last entry or its
  // header ends the file, the loop never reaches it, so the entry is appended here.
  if (!entry && insert_at && *insert_at == lines.size()) add(EntryLine(name, value));
  if (!section) {
    // One blank line separates a new section from existing text, while an empty or missing file
    // starts with the header.
    if (!text.empty()) add("");
    add("[" + std::string(key) + "]");
    add(EntryLine(name, value));
  }

  const fs::path target(file_);
  // A bare file name has no parent path, so no folder is made; otherwise missing folders, such as
  // "zephyra", are made first.
  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Error("cannot make the folder of the settings file " + file_ + ": " + ec.message());
  }
  if (Status written = WriteFileSafely(file_, text); !written) {
    return Error("cannot write the settings file " + file_ + ": " + written.reason());
  }
  return {};
}

Status SettingsStore::WriteNumber(std::string_view key, std::string_view name, std::uint32_t value) {
  // Plain decimal text is exactly the form Number() accepts when it reads the value back.
  return WriteText(key, name, std::to_string(value));
}

}  // namespace zephyra
