// GIF pictures (87a and 89a): the first image of the file becomes a packed
// bitmap of 1, 4 or 8 bits per pixel with its colour table, its palette and
// its device bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "images/packed_bitmap.h"

namespace zephyra::images {

// None for anything that is not a GIF, a GIF without an image, a header or
// descriptor cut short, or a picture larger than its data can decode to (and
// larger than kPixelsAlwaysAccepted). Image
// data that ends early leaves the remaining rows at colour index 0.
std::optional<Picture> DecodeGif(std::span<const std::uint8_t> bytes);

std::optional<Picture> ReadGifFile(std::string_view path);

}  // namespace zephyra::images
