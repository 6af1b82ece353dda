// GIF pictures (87a and 89a): the first image of the file becomes a packed
// bitmap of 1, 4 or 8 bits per pixel with its colour table, its palette and
// its device bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"
#include "images/packed_bitmap.h"

namespace zephyra::images {

// Fails, saying what was wrong and at which byte, for anything that is not a
// GIF, a GIF without an image, a header, colour table or descriptor cut
// short, or a picture larger than kMaxPicturePixels or than its data can
// decode to (and larger than kPixelsAlwaysAccepted). Image data that ends
// early, or that cannot be decoded, leaves the remaining rows at colour
// index 0. Only the first image counts; what follows it is not read.
Result<Picture> DecodeGif(std::span<const std::uint8_t> bytes);

// The file's picture as DecodeGif gives it; fails with the reason of the
// file reader when the file cannot be read.
Result<Picture> ReadGifFile(std::string_view path);

}  // namespace zephyra::images
