// Our handsets, one for each display engine number 1 to 10: the size of the
// skin, where its display lies, and every key with the event it sends, its
// German tool tip and the labels printed on it. The skin painter draws from
// this table and the definition writer writes its buttons from it, so the
// picture and the button rectangles always agree. Texts are UTF-8 here; the
// definition writer turns them into Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/phone_button.h"

namespace zephyra::phones {

// A rectangle in skin pixels, as a button of a phone definition holds it.
using SkinRect = device::ButtonRect;

// How a key looks: the painter draws each kind in its own way.
enum class KeyLook {
  kDigit,      // number key with its digit and letters
  kSoftkey,    // left or right key under the display
  kArrowUp,    // keys of a rocker or a cursor block
  kArrowDown,
  kArrowLeft,
  kArrowRight,
  kSelect,     // round key between the arrows
  kRoller,     // the navigation roller
  kKeyboard,   // key of an organiser's keyboard
};

struct SkinKey {
  std::string event;     // the named key event the button sends
  std::string tool_tip;  // German
  std::string label;     // printed on the key (may be empty)
  std::string letters;   // printed small beside the label (number keys)
  SkinRect rect;
  KeyLook look = KeyLook::kDigit;
};

// The colours of a handset, 0xRRGGBB.
struct SkinColours {
  std::uint32_t body = 0;
  std::uint32_t face = 0;
  std::uint32_t key = 0;
  std::uint32_t key_text = 0;
  std::uint32_t accent = 0;
};

enum class BodyShape {
  kBar,        // a mobile phone standing upright
  kOrganiser,  // a landscape organiser with a keyboard
  kPen,        // a pen-driven organiser
};

struct Handset {
  int engine = 1;          // the "UseSimulator" value
  std::string file_stem;   // the skin is <stem>.bmp, its preview <stem>.bmps, the definition <stem>.qwp
  std::string name;        // "Name" and "DispName"
  std::string model;       // printed on the skin
  BodyShape shape = BodyShape::kBar;
  int width = 0;           // skin size
  int height = 0;
  SkinRect display;
  // The display settings; written only for handsets whose engine takes its
  // line count from the definition (both are then given).
  std::optional<int> lines;
  std::optional<std::uint32_t> back_color;  // 0xRRGGBB
  SkinColours colours;
  std::vector<SkinKey> keys;
  // A window in the skin where the device window blinks its indicator.
  std::optional<SkinRect> indicator;
};

// The ten handsets, ordered by engine number.
const std::vector<Handset>& OurHandsets();

// The handset that serves as the default phone (the start-up definition).
const Handset& DefaultHandset();

// The event name of the navigation roller: a drag on it scrolls, a short
// press selects.
inline constexpr const char* kRollerEvent = "NaviRoller";

}  // namespace zephyra::phones
