// BMP pictures: uncompressed pictures of 1, 4, 8, 16, 24 and 32 bits per
// pixel (16 and 32 also with bit-field masks), rows bottom-up or top-down, and
// run-length pictures of 8 and 4 bits.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"
#include "images/packed_bitmap.h"

namespace zephyra::images {

// Fails, saying what was wrong and at which byte, for anything that is not
// such a BMP, a header, colour table or uncompressed pixel rows cut short, or
// a picture larger than kMaxPicturePixels (or, run-length coded, larger than
// its data can fill and than kPixelsAlwaysAccepted). Run-length data that
// ends early leaves the remaining pixels at index 0. The packed block holds
// plain pixel rows bottom-up; pictures of more than 8 bits get no colour
// table in it. The palette is made when the picture has at most 256 colours
// (its colours-used value, else 2 to the power of its bit count).
Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes);

// The file's picture as DecodeBmp gives it; fails with the reason of the
// file reader when the file cannot be read.
Result<Picture> ReadBmpFile(std::string_view path);

}  // namespace zephyra::images
