// Run-length coded pixels of 8 or 4 bits, as BMP pictures and the frames of
// AVI clips hold them: runs of one colour index, literal pixels, and the
// escapes for the end of a row, the end of the picture and a move right and
// up.
#pragma once

#include <cstdint>
#include <span>

#include "images/packed_bitmap.h"

namespace zephyra::images {

// Decodes `data` into the bottom-up rows of `dib`, whose header gives the
// size and bit count (8 or 4) and whose pixels are already allocated. Only
// the pixels the codes reach are written: pixels beyond a row are dropped,
// and data that ends early, an end of picture code or a move leaves the
// others as they were (index 0 in a fresh picture, the previous frame's
// pixel in a clip's delta frame; 4-bit pixels are or-ed into their byte).
void DecodeRunLength(std::span<const std::uint8_t> data, PackedBitmap& dib);

}  // namespace zephyra::images
