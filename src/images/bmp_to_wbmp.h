// Conversion of monochrome Windows bitmap files (BMP) into WBMP bytes for
// publishing pictures to the phones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zephyra::images {

// The numbers are the ones the publishing dialog tells apart.
enum class BmpToWbmpResult {
  kOk = 0,
  kCannotOpen = 1,        // message 25021
  kNotMonochromeBmp = 2,  // message 25022
};

// Converts the bytes of a BMP file: a "BM" file header, an information header
// of at least 40 bytes with 1 plane, 1 bit per pixel and a colour count of 2
// (its colours-used value, or 2 to the power of the bit count when that is 0),
// the colour table, then the pixel rows bottom-up (positive height) or
// top-down (negative height), each padded to a multiple of 4 bytes. The
// pixels are taken to start right behind the colour table. The WBMP has the
// rows top first with their bits as they stand.
// On success replaces `wbmp`; otherwise returns kNotMonochromeBmp and leaves
// `wbmp` alone. Width and height must not be 0, and every header byte, colour
// and pixel row must lie inside `file`.
BmpToWbmpResult BmpBytesToWbmp(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& wbmp);

// Reads the file at `path` and converts it as BmpBytesToWbmp does;
// kCannotOpen when it is not a regular file that can be read.
BmpToWbmpResult BmpToWbmp(const std::string& path, std::vector<std::uint8_t>& wbmp);

}  // namespace zephyra::images
