// Picture files for skins, previews and script controls: GIF first, BMP when
// the file is no GIF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "images/packed_bitmap.h"

namespace zephyra::images {

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes);

// None when the file is missing, unreadable or neither picture kind.
std::optional<Picture> LoadPictureFile(std::string_view path);

}  // namespace zephyra::images
