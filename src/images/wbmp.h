// Wireless bitmaps (WBMP) of type 0, the picture format of the phones: a type
// byte 0, a fixed header byte 0, width and height as multi-byte integers, then
// the rows top first, ceiling(width / 8) bytes each without padding, the most
// significant bit the leftmost pixel. Pixel bits are copied as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "images/mono_bitmap.h"

namespace zephyra::images {

// A multi-byte integer has at most this many bytes of seven bits each.
inline constexpr std::size_t kWbmpIntegerMaxBytes = 5;

// Reads the multi-byte integer at `position`: groups of seven bits, most
// significant first, every byte but the last with bit 0x80 set. On success
// moves `position` behind it. None, with `position` unchanged, when the
// integer runs past the end of `bytes`, has more than five bytes or does not
// fit 32 bits.
std::optional<std::uint32_t> ReadWbmpInteger(std::span<const std::uint8_t> bytes, std::size_t& position);

// Appends `value` as a multi-byte integer without leading empty groups (0 is
// the single byte 0x00); at most five bytes.
void AppendWbmpInteger(std::vector<std::uint8_t>& out, std::uint32_t value);

// The picture of a type-0 WBMP. Fails, saying what was wrong and at which
// byte, when the bytes are not one: fewer than 5 bytes, another type or fixed
// header, a bad width or height (wider or higher than 2147483647 pixels), or
// fewer row bytes than the header announces. Bytes behind the last row are
// ignored.
Result<MonoBitmap> ReadWbmp(std::span<const std::uint8_t> bytes);

}  // namespace zephyra::images
