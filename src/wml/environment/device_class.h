// The handset classes the phones simulate, by device type number (the
// "UseSimulator" value of a phone definition): which display engine serves
// the type, the word the type adds to the user agent, and the display's line
// count and background colour when the definition does not give both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zephyra {

struct DeviceClass {
  int type = 0;                 // 0 for the row that serves every other number
  std::string_view engine;      // the class name of its display engine
  std::string_view agent_word;  // with its leading blank and trailing slash
  int lines = 0;                // 0: only the phone definition gives it
  std::uint32_t background = 0; // 0x00BBGGRR
};

// The row of a device type; numbers outside 1 to 10 get the reference
// engine with the plain "/" word.
const DeviceClass& DeviceClassFor(int type);

// What the current phone definition says about its display.
struct DeviceProfile {
  int type = 1;                             // "UseSimulator"
  std::optional<int> lines;                 // "Lines"
  std::optional<std::uint32_t> background;  // "BackColor"
};

// The display's line count and colour for a profile: the definition's when
// it gives both, else the class's. A line count below 1 (a class that relies
// on the definition, which did not give it) becomes the reference 6.
struct DisplayLook {
  int lines = 6;
  std::uint32_t background = 0;
};
DisplayLook DisplayLookFor(const DeviceProfile& profile);

}  // namespace zephyra
