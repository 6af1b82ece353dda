#include "engines/text_entry/keyboard_layout.h"

#include <array>

namespace zephyra::engines {
namespace {

struct KeyChar {
  int virtual_key;
  char c;
};

// The keys of the German layout outside the letters and digits (Windows-1252).
constexpr std::array<KeyChar, 11> kGermanPunctuation{{
    {0x20, ' '},
    {0xBA, '\xFC'},  // ü
    {0xBB, '+'},
    {0xBC, ','},
    {0xBD, '-'},
    {0xBE, '.'},
    {0xBF, '#'},
    {0xC0, '\xF6'},  // ö
    {0xDB, '\xDF'},  // ß
    {0xDE, '\xE4'},  // ä
    {0xE2, '<'},
}};

// Key codes are small; longer numbers are no key.
constexpr std::size_t kMaxCodeDigits = 6;

}  // namespace

std::optional<char> GermanKeyboardChar(int virtual_key) {
  if (virtual_key >= '0' && virtual_key <= '9') return static_cast<char>(virtual_key);
  if (virtual_key >= 'A' && virtual_key <= 'Z') return static_cast<char>(virtual_key - 'A' + 'a');
  for (const KeyChar& key : kGermanPunctuation) {
    if (key.virtual_key == virtual_key) return key.c;
  }
  return std::nullopt;
}

std::optional<int> KeyEventCode(std::string_view event) {
  constexpr std::string_view kPrefix = "Key ";
  if (!event.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = event.substr(kPrefix.size());
  if (digits.empty() || digits.size() > kMaxCodeDigits) return -1;
  int code = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return code;
}

}  // namespace zephyra::engines
