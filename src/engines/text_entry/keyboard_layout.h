// The PC keyboard's "Key %d" events: virtual-key codes translated as a
// German keyboard layout with no modifier key pressed gives them.
#pragma once

#include <optional>
#include <string_view>

namespace zephyra::engines {

// The virtual-key code that deletes the last character (backspace).
inline constexpr int kBackspaceKey = 8;

// The character of a virtual-key code: 0x20 a blank, 0x30 to 0x39 the
// digits, 0x41 to 0x5A the lower-case letters, and "ü" 0xBA, "+" 0xBB,
// "," 0xBC, "-" 0xBD, "." 0xBE, "#" 0xBF, "ö" 0xC0, "ß" 0xDB, "ä" 0xDE,
// "<" 0xE2; none for every other code. Characters are Windows-1252.
std::optional<char> GermanKeyboardChar(int virtual_key);

// The code of a "Key %d" event: the decimal number after "Key "; none when
// the event is no "Key " event. A number that is not plain decimal digits,
// or too large to be a key code, gives -1 (no key).
std::optional<int> KeyEventCode(std::string_view event);

}  // namespace zephyra::engines
