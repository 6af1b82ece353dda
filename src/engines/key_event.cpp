/*
 * The fixed names are matched first, then the "Key " and "KeyPad " prefixes, all with exact case;
 * any name left over is kOther.
 */
#include "engines/key_event.h"

#include <algorithm>

namespace zephyra::engines {
namespace {

constexpr std::string_view kKeyboardPrefix = "Key ";
constexpr std::string_view kKeyPadPrefix = "KeyPad ";

bool AllDigits(std::string_view text) {
  // Empty text fails, so "Key " with nothing after it is kOther.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

KeyEventKind ClassifyKeyEvent(std::string_view name) {
  if (name == "Scroll Up") return KeyEventKind::kScrollUp;
  if (name == "Scroll Down") return KeyEventKind::kScrollDown;
  if (name == "Select Item") return KeyEventKind::kSelectItem;
  if (name == "accept") return KeyEventKind::kAccept;
  if (name == "prev") return KeyEventKind::kPrev;
  if (name == "Timer") return KeyEventKind::kTimer;
  // "Key 65" is kKeyboard, while "Key 6a" and "Key -1" fall through to kOther.
  if (name.starts_with(kKeyboardPrefix) && AllDigits(name.substr(kKeyboardPrefix.size())))
    return KeyEventKind::kKeyboard;
  if (name.starts_with(kKeyPadPrefix)) {
    const std::string_view key = name.substr(kKeyPadPrefix.size());
    // "KeyPad " with no key after it, or "KeyPad shift" in lower case, is kOther.
    if (key == "Shift" || AllDigits(key)) return KeyEventKind::kKeyPad;
  }
  return KeyEventKind::kOther;
}

}  // namespace zephyra::engines
