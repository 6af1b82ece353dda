// A loaded phone definition (".qwp" file): the phone's name and skin, its
// display engine and display settings, its start animation and its buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device/phone_button.h"
#include "images/packed_bitmap.h"

namespace zephyra::device {

struct PhoneDefinition {
  std::optional<std::string> animation_path;  // "Avi" under the graphics folder
  int modified = 0;                           // 1 once button edits were accepted
  int engine = 1;                             // "UseSimulator"
  PhoneButtonList buttons;
  std::optional<PhoneButtonList> saved_buttons;  // taken while buttons are edited
  std::optional<std::string> folder;             // folder of the definition file
  std::optional<std::string> name;
  std::optional<std::string> skin_file;          // the "Device" value
  std::optional<images::DeviceBitmap> preset_skin;  // handed over in advance, used once
  int creation_date = 0;
  int creation_time = 0;
  int lines = 0;                   // at least 2 when given
  std::uint32_t back_color = 0;    // red in the low byte, then green, then blue
  int display_settings = 0;        // how many of "BackColor" and "Lines" were given

  // Empties the definition before a load.
  void Clear();
};

}  // namespace zephyra::device
