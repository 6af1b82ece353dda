#include "images/wbmp.h"

#include <algorithm>
#include <limits>

namespace zephyra::images {

std::optional<std::uint32_t> ReadWbmpInteger(std::span<const std::uint8_t> bytes, std::size_t& position) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kWbmpIntegerMaxBytes; ++i) {
    if (position + i >= bytes.size()) return std::nullopt;
    const std::uint8_t byte = bytes[position + i];
    value = (value << 7) | (byte & 0x7F);
    if (byte & 0x80) continue;
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    position += i + 1;
    return static_cast<std::uint32_t>(value);
  }
  return std::nullopt;
}

void AppendWbmpInteger(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::size_t groups = 1;
  while (groups < kWbmpIntegerMaxBytes && (value >> (7 * groups)) != 0) ++groups;
  for (std::size_t i = groups; i-- > 0;) {
    const auto group = static_cast<std::uint8_t>((value >> (7 * i)) & 0x7F);
    out.push_back(i == 0 ? group : static_cast<std::uint8_t>(group | 0x80));
  }
}

std::optional<MonoBitmap> ReadWbmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 5 || bytes[0] != 0 || bytes[1] != 0) return std::nullopt;
  std::size_t position = 2;
  const auto width = ReadWbmpInteger(bytes, position);
  if (!width) return std::nullopt;
  const auto height = ReadWbmpInteger(bytes, position);
  if (!height) return std::nullopt;
  constexpr auto kMaxSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  if (*width > kMaxSide || *height > kMaxSide) return std::nullopt;

  // Checked before anything is allocated: the rows must all be there.
  const std::size_t source_row = (static_cast<std::size_t>(*width) + 7) / 8;
  const std::size_t available = bytes.size() - position;
  if (*height != 0 && source_row > available / *height) return std::nullopt;

  MonoBitmap bitmap;
  bitmap.width = static_cast<int>(*width);
  bitmap.height = static_cast<int>(*height);
  const std::size_t row = MonoBitmap::RowBytes(bitmap.width);
  bitmap.bits.assign(row * *height, 0);
  // A picture without columns has no bits, however many rows it claims.
  for (std::size_t y = 0; source_row != 0 && y < *height; ++y) {
    const auto source = bytes.subspan(position + y * source_row, source_row);
    std::copy(source.begin(), source.end(), bitmap.bits.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return bitmap;
}

}  // namespace zephyra::images
