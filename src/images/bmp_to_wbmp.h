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

// What a conversion gives: its result number, the WBMP bytes when that is
// kOk, and otherwise the reason, which says what was wrong and, for the bytes
// of the file, at which byte.
struct BmpToWbmpOutcome {
  BmpToWbmpResult result = BmpToWbmpResult::kOk;
  std::vector<std::uint8_t> wbmp;  // empty unless kOk
  std::string reason;              // empty for kOk
  bool ok() const { return result == BmpToWbmpResult::kOk; }
};

// Converts the bytes of a BMP file: a "BM" file header, an information header
// of at least 40 bytes with 1 plane, 1 bit per pixel and a colour count of 2
// (its colours-used value, or 2 to the power of the bit count when that is 0),
// the colour table of two entries, then the pixel rows bottom-up (positive
// height) or top-down (negative height), each padded to a multiple of 4 bytes.
// The pixels are taken to start right behind the colour table; the file
// header's pixel offset is not used.
//
// The WBMP has the rows top first. Each pixel goes through the colour table:
// an entry is light when its luma, 0.2126 red + 0.7152 green + 0.0722 blue
// (the weights of ITU-R BT.709 on the stored 0 to 255 values), is at least
// half of full scale (127.5); a light entry gives WBMP bit 1 (white), a dark
// one bit 0 (black). So a table of black then white keeps the bits as they
// stand, white then black inverts them, and two light or two dark entries
// give a white or black picture. The bits behind the last pixel of a row are
// 0.
//
// Anything else is kNotMonochromeBmp with the reason: width and height must
// not be 0, and every header byte, colour and pixel row must lie inside
// `file`.
BmpToWbmpOutcome BmpBytesToWbmp(std::span<const std::uint8_t> file);

// Reads the file at `path` and converts it as BmpBytesToWbmp does;
// kCannotOpen, with the file reader's reason, when it is not a regular file
// that can be read.
BmpToWbmpOutcome BmpToWbmp(const std::string& path);

}  // namespace zephyra::images
