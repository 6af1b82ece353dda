#include "base/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "base/file_io.h"
#include "base/path_service.h"
#include "base/profile_reader.h"
#include "base/text_case.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProductFolder = "zephyra";
constexpr std::string_view kSettingsFile = "settings.ini";

std::optional<std::string> ReadText(const std::string& file) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Storable(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The entry line for a value; values that the profile read would change
// (surrounding blanks, surrounding quotes) are written in quotes.
std::string EntryLine(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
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

bool SettingsStore::HasKey(std::string_view key) const {
  const std::optional<std::string> text = zephyra::ReadText(file_);
  if (!text) return false;
  for (const std::string_view line : SplitProfileLines(*text)) {
    const ProfileLine parsed = ClassifyProfileLine(line);
    if (parsed.kind == ProfileLine::Kind::kSection && EqualsIgnoringCase(parsed.name, key)) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> SettingsStore::ReadText(std::string_view key,
                                                   std::string_view name) const {
  const std::optional<std::string> text = zephyra::ReadText(file_);
  if (!text) return std::nullopt;
  return ProfileDocument(*text).Find(key, name);
}

std::optional<std::uint32_t> SettingsStore::ReadNumber(std::string_view key,
                                                       std::string_view name) const {
  const std::optional<std::string> text = ReadText(key, name);
  if (!text || text->empty() || text->size() > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (n > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

bool SettingsStore::WriteText(std::string_view key, std::string_view name,
                              std::string_view value) {
  // A section or entry name loses surrounding blanks when read back, so such
  // a key or value name could be written but never found again.
  if (!Storable(key) || !Storable(name) || !Storable(value) || key.empty() || name.empty() ||
      IsBlank(key.front()) || IsBlank(key.back()) || name.find('=') != std::string_view::npos ||
      IsBlank(name.front()) || IsBlank(name.back()) || name.front() == ';' ||
      name.front() == '[') {
    return false;
  }
  const std::string old = zephyra::ReadText(file_).value_or(std::string());
  const std::vector<std::string_view> lines = SplitProfileLines(old);

  // Find the first section of the key, its first entry of the name, and the
  // line after its last entry.
  std::optional<std::size_t> section, entry, insert_at;
  std::string written_name(name);  // an existing value keeps its name as written
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProfileLine parsed = ClassifyProfileLine(lines[i]);
    if (parsed.kind == ProfileLine::Kind::kSection) {
      if (in_section) break;
      if (!section && EqualsIgnoringCase(parsed.name, key)) {
        section = i;
        insert_at = i + 1;
        in_section = true;
      }
    } else if (in_section && parsed.kind == ProfileLine::Kind::kEntry) {
      insert_at = i + 1;
      if (EqualsIgnoringCase(parsed.name, name)) {
        entry = i;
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
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (entry && i == *entry) {
      add(EntryLine(written_name, value));
      continue;
    }
    if (!entry && insert_at && i == *insert_at) add(EntryLine(name, value));
    add(lines[i]);
  }
  if (!entry && insert_at && *insert_at == lines.size()) add(EntryLine(name, value));
  if (!section) {
    if (!text.empty()) add("");
    add("[" + std::string(key) + "]");
    add(EntryLine(name, value));
  }

  std::error_code ec;
  const fs::path target(file_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path temporary = target.string() + ".new-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool SettingsStore::WriteNumber(std::string_view key, std::string_view name, std::uint32_t value) {
  return WriteText(key, name, std::to_string(value));
}

}  // namespace zephyra
