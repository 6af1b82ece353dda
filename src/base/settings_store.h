// The program's settings, kept where Windows keeps them in the registry. A
// registry key path (for example "SOFTWARE\TERVALA") is a section of an INI
// file and each registry value an entry of it; key paths and value names
// match without regard to case. The current user's settings live in
// "$XDG_CONFIG_HOME/zephyra/settings.ini" (else "~/.config/zephyra/settings.ini"),
// the local machine's in "/etc/zephyra/settings.ini" with the same layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/profile_reader.h"
#include "base/result.h"

namespace zephyra {

enum class SettingsRoot { kCurrentUser, kLocalMachine };

// The application's key under the current user's root.
inline constexpr std::string_view kApplicationKey = "SOFTWARE\\TERVALA";

// The values of a store as they stood when its file was read.
class SettingsValues {
 public:
  SettingsValues() = default;  // an empty store
  explicit SettingsValues(std::string_view text) : document_(text) {}

  // Whether the key has a section (an opened registry key).
  bool HasKey(std::string_view key) const;
  // A text value, or none when the key or the value is missing.
  std::optional<std::string> Text(std::string_view key, std::string_view name) const;
  // A number value (kept as decimal text), or none when missing or not a number.
  std::optional<std::uint32_t> Number(std::string_view key, std::string_view name) const;

 private:
  ProfileDocument document_;
};

class SettingsStore {
 public:
  // A store kept in the given INI file (which need not exist yet).
  explicit SettingsStore(std::string file);

  // The store of a root at its usual place.
  static SettingsStore ForRoot(SettingsRoot root);
  static std::string DefaultFile(SettingsRoot root);

  const std::string& file() const { return file_; }

  // Every value of the store: empty when its file does not exist yet; fails,
  // naming the file and the reason, when the file is there but cannot be read.
  Result<SettingsValues> Read() const;

  // One value each, read from the file as by Read(); a file that cannot be
  // read counts as missing, as a registry key that cannot be opened does.
  bool HasKey(std::string_view key) const;
  std::optional<std::string> ReadText(std::string_view key, std::string_view name) const;
  std::optional<std::uint32_t> ReadNumber(std::string_view key, std::string_view name) const;

  // Writes a value, creating the file, the key and the value as needed; the
  // file is replaced as a whole so that a reader never sees half of it. Fails,
  // with the reason, for texts that an INI line cannot hold (line breaks, zero
  // bytes, a key path with surrounding blanks, a value name with "=" or
  // surrounding blanks), when the existing file cannot be read (it is left
  // as it is) and when the file cannot be written.
  Status WriteText(std::string_view key, std::string_view name, std::string_view value);
  Status WriteNumber(std::string_view key, std::string_view name, std::uint32_t value);

 private:
  std::string file_;
};

}  // namespace zephyra
