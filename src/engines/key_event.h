// The named key events the device window hands to an engine, sorted into the
// kinds the engines act on. Names are compared exactly, with case.
#pragma once

#include <string_view>

namespace zephyra::engines {

enum class KeyEventKind {
  kScrollUp,    // "Scroll Up"
  kScrollDown,  // "Scroll Down"
  kSelectItem,  // "Select Item"
  kAccept,      // "accept" (the left softkey)
  kPrev,        // "prev" (the right softkey)
  kTimer,       // "Timer" (the card timer ran out)
  kKeyboard,    // "Key " and a decimal virtual-key code (the PC keyboard)
  kKeyPad,      // "KeyPad " and a decimal key number, or "KeyPad Shift"
  kOther,       // any other name
};

KeyEventKind ClassifyKeyEvent(std::string_view name);

}  // namespace zephyra::engines
