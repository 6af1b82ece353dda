// Picture files for skins, previews and script controls: GIF first, BMP when
// the file is no GIF.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"
#include "images/packed_bitmap.h"

namespace zephyra::images {

// The GIF picture of the bytes or, when they are no GIF, their BMP picture.
// When both fail, the reason is the BMP reader's for bytes that start with
// "BM", the GIF reader's for bytes that start with "GIF", and otherwise that
// the bytes are neither picture kind.
Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes);

// The file's picture as DecodePicture gives it; fails with the reason of the
// file reader when the file is missing or cannot be read.
Result<Picture> LoadPictureFile(std::string_view path);

}  // namespace zephyra::images
