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

namespace zephyra {

enum class SettingsRoot { kCurrentUser, kLocalMachine };

// The application's key under the current user's root.
inline constexpr std::string_view kApplicationKey = "SOFTWARE\\TERVALA";

class SettingsStore {
 public:
  // A store kept in the given INI file (which need not exist yet).
  explicit SettingsStore(std::string file);

  // The store of a root at its usual place.
  static SettingsStore ForRoot(SettingsRoot root);
  static std::string DefaultFile(SettingsRoot root);

  const std::string& file() const { return file_; }

  // Whether the key has a section in the file (an opened registry key).
  bool HasKey(std::string_view key) const;

  // A text value, or none when the file, the key or the value is missing.
  std::optional<std::string> ReadText(std::string_view key, std::string_view name) const;

  // A number value (kept as decimal text), or none when missing or not a number.
  std::optional<std::uint32_t> ReadNumber(std::string_view key, std::string_view name) const;

  // Writes a value, creating the file, the key and the value as needed; the
  // file is replaced as a whole so that a reader never sees half of it. Fails
  // for texts that an INI line cannot hold (line breaks, zero bytes, a key
  // path with surrounding blanks, a value name with "=" or surrounding blanks)
  // and when the file cannot be written.
  bool WriteText(std::string_view key, std::string_view name, std::string_view value);
  bool WriteNumber(std::string_view key, std::string_view name, std::uint32_t value);

 private:
  std::string file_;
};

}  // namespace zephyra
