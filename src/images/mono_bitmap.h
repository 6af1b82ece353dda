// A monochrome picture as the display engines paint it: one bit per pixel,
// rows word-aligned, top row first, the most significant bit of a byte the
// leftmost pixel. A plain value; the painting layer wraps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zephyra::images {

struct MonoBitmap {
  int width = 0;
  int height = 0;
  // height rows of RowBytes(width) bytes each.
  std::vector<std::uint8_t> bits;

  // Bytes per row: one per eight pixels begun, rounded up to an even number.
  static constexpr std::size_t RowBytes(int width) {
    const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
    return bytes + (bytes & 1);
  }

  // The bit of pixel (x, y) as it stands; both must lie inside the picture.
  bool Pixel(int x, int y) const {
    const std::size_t index = static_cast<std::size_t>(y) * RowBytes(width) + static_cast<std::size_t>(x) / 8;
    return (bits[index] >> (7 - x % 8)) & 1;
  }

  friend bool operator==(const MonoBitmap&, const MonoBitmap&) = default;
};

}  // namespace zephyra::images
