/*
 * Holds the fixed table of simulated handset classes and picks a row by device type. From that row
 * and a phone profile it derives the display look, taking the profile's values only when the
 * profile gives both the line count and the colour.
 */
#include "wml/environment/device_class.h"

#include <array>

namespace zephyra {
namespace {

// Puts red in the low byte: Rgb(1, 2, 3) is 0x030201.
constexpr std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// ORDER: by type number; the last row serves every other number.
constexpr std::array<DeviceClass, 11> kClasses = {{
    {1, "Nokia7110Engine", " Nokia7110/", 6, Rgb(181, 255, 239)},
    {2, "AlcatelViewDbEngine", " Alcatel View DB/", 3, Rgb(192, 202, 180)},
    {3, "Motorola7389Engine", " Motorola 7389/", 4, Rgb(106, 171, 41)},
    {4, "Ericsson320Engine", " Ericsson 320/", 6, Rgb(150, 201, 177)},
    {5, "SiemensC35iEngine", " Siemens C35i/", 3, Rgb(172, 252, 220)},
    {6, "SiemensS35iEngine", " Siemens S35i/", 4, Rgb(112, 140, 108)},
    {7, "SonyCmdZ5Engine", " Sony Cmd z5/", 0, Rgb(181, 255, 239)},
    {8, "SiemensIC35iEngine", " Siemens IC35i/", 12, Rgb(79, 147, 95)},
    {9, "PhoneMenuEngine", "/", 6, Rgb(82, 124, 108)},
    {10, "PenEngine", "/", 8, Rgb(144, 145, 85)},
    {0, "Nokia7110Engine", "/", 6, Rgb(181, 255, 239)},
}};

}  // namespace

const DeviceClass& DeviceClassFor(int type) {
  // Rows 0 to 9 hold types 1 to 10 in order, so type 3 reads row 2. Any other number, including 0,
  // gets the last row.
  if (type >= 1 && type <= 10) return kClasses[static_cast<std::size_t>(type - 1)];
  return kClasses.back();
}

DisplayLook DisplayLookFor(const DeviceProfile& profile) {
  const DeviceClass& row = DeviceClassFor(profile.type);
  DisplayLook look{row.lines, row.background};
  // A profile that gives only one of the two values is ignored entirely.
  if (profile.lines && profile.background) {
    look.lines = *profile.lines;
    look.background = *profile.background;
  }
  // Type 7's table count of 0, with no profile values, becomes 6 here; a profile count below 1 is
  // raised the same way.
  if (look.lines < 1) look.lines = 6;
  return look;
}

}  // namespace zephyra
