/*
 * Maps a Qt key and its modifiers to a virtual-key code by trying, in order, the keys left alone,
 * the keypad, the digit and letter ranges, the function keys and finally a table of the remaining
 * keys, where the first matching entry wins.
 */
#include "device/window/pc_keys.h"

#include <array>
#include <utility>

namespace zephyra::device {
namespace {

// Keys whose code does not follow from the key's letter or digit, with the
// characters a German layout gives them shifted or with AltGr.
constexpr std::pair<int, int> kCodes[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},      {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},        {Qt::Key_Home, 0x24},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Pause, 0x13},      {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Print, 0x2C},     {Qt::Key_NumLock, 0x90},    {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Menu, 0x5D},      {Qt::Key_Equal, 0x30},      {Qt::Key_BraceRight, 0x30},
    {Qt::Key_Exclam, 0x31},    {Qt::Key_QuoteDbl, 0x32},   {Qt::Key_twosuperior, 0x32},
    {Qt::Key_section, 0x33},   {Qt::Key_threesuperior, 0x33}, {Qt::Key_Dollar, 0x34},
    {Qt::Key_Percent, 0x35},   {Qt::Key_Ampersand, 0x36},  {Qt::Key_Slash, 0x37},
    {Qt::Key_BraceLeft, 0x37}, {Qt::Key_ParenLeft, 0x38},  {Qt::Key_BracketLeft, 0x38},
    {Qt::Key_ParenRight, 0x39}, {Qt::Key_BracketRight, 0x39}, {Qt::Key_Udiaeresis, 0xBA},
    {Qt::Key_Plus, 0xBB},      {Qt::Key_Asterisk, 0xBB},   {Qt::Key_AsciiTilde, 0xBB},
    {Qt::Key_Comma, 0xBC},     {Qt::Key_Semicolon, 0xBC},  {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},    {Qt::Key_Colon, 0xBE},
    {Qt::Key_NumberSign, 0xBF}, {Qt::Key_Apostrophe, 0xBF}, {Qt::Key_Odiaeresis, 0xC0},
    {Qt::Key_ssharp, 0xDB},    {Qt::Key_Question, 0xDB},   {Qt::Key_Backslash, 0xDB},
    {Qt::Key_AsciiCircum, 0xDC}, {Qt::Key_Dead_Circumflex, 0xDC}, {Qt::Key_degree, 0xDC},
    {Qt::Key_acute, 0xDD},     {Qt::Key_Dead_Acute, 0xDD}, {Qt::Key_Dead_Grave, 0xDD},
    {Qt::Key_Adiaeresis, 0xDE}, {Qt::Key_Less, 0xE2},      {Qt::Key_Greater, 0xE2},
    {Qt::Key_Bar, 0xE2},
};

// Keypad keys other than the digits: "*", "+", "-", ".", "/".
constexpr std::pair<int, int> kKeypadCodes[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};

// These keys give no code even on the keypad, since this test comes before the keypad check, so
// keypad Enter is left alone too.
bool LeftAlone(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<int> VirtualKeyFor(int qt_key, Qt::KeyboardModifiers modifiers) {
  if (LeftAlone(qt_key)) return std::nullopt;
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    // Keypad digits count from 0x60: keypad 7 gives 0x60 + 7 = 0x67.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 0x60 + (qt_key - Qt::Key_0);
    // A keypad key not listed here, such as Home, falls through to the rules below and gets its
    // ordinary code (Home: 0x24).
    for (const auto& [key, code] : kKeypadCodes) {
      if (key == qt_key) return code;
    }
  }
  // Qt reports a letter as its uppercase key whatever the shift state, so "a" and "A" both give
  // Key_A and the same code.
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key;  // "0" to "9" are 0x30 to 0x39
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;  // "A" to "Z" are 0x41 to 0x5A
  // Qt numbers Key_F1 to Key_F24 consecutively, so F5 gives 0x70 + 4 = 0x74.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + (qt_key - Qt::Key_F1);
  // Linear search; a key listed twice would take its first code.
  for (const auto& [key, code] : kCodes) {
    if (key == qt_key) return code;
  }
  // Any key outside all of these gives no code.
  return std::nullopt;
}

}  // namespace zephyra::device
