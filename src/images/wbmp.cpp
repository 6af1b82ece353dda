/*
 * Reads type-0 wireless bitmaps. The two header bytes are checked, then width and height are read
 * as multi-byte integers, then the code checks that every row byte is present, and only after that
 * are the rows copied into a MonoBitmap whose rows are padded to an even byte count.
 * AppendWbmpInteger writes integers in the form that ReadInteger reads.
 */
#include "images/wbmp.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zephyra::images {

namespace {

constexpr std::size_t kMinWbmpSize = 5;

// The multi-byte integer at `position`, named `what` in the reason of a
// failure; on success `position` moves behind it.
Result<std::uint32_t> ReadInteger(std::span<const std::uint8_t> bytes, std::size_t& position, std::string_view what) {
  // Five groups of seven bits make 35 bits, which fit the 64-bit accumulator before the 32-bit
  // check.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kWbmpIntegerMaxBytes; ++i) {
    if (position + i >= bytes.size()) return ErrorAtByte(position, std::string(what) + " cut short");
    const std::uint8_t byte = bytes[position + i];
    value = (value << 7) | (byte & 0x7F);
    // A set top bit means another byte follows; the bytes 0x81 0x00 give 1 << 7 | 0 = 128.
    if (byte & 0x80) continue;
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return ErrorAtByte(position, std::string(what) + " " + std::to_string(value) + " does not fit 32 bits");
    }
    // position moves only here, so each failure leaves it where it was.
    position += i + 1;
    return static_cast<std::uint32_t>(value);
  }
  return ErrorAtByte(position, std::string(what) + " runs over more than " + std::to_string(kWbmpIntegerMaxBytes) +
                                   " bytes");
}

// Type 0 and fixed header 0, with room for the smallest width and height.
Status CheckHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinWbmpSize) {
    return ErrorAtByte(0, "header cut short: " + std::to_string(bytes.size()) + " bytes, at least " +
                              std::to_string(kMinWbmpSize) + " needed");
  }
  if (bytes[0] != 0) return ErrorAtByte(0, "type " + std::to_string(bytes[0]) + " is not 0");
  if (bytes[1] != 0) return ErrorAtByte(1, "fixed header " + std::to_string(bytes[1]) + " is not 0");
  return {};
}

// A width or height, at most 2147483647.
Result<int> ReadSide(std::span<const std::uint8_t> bytes, std::size_t& position, std::string_view what) {
  // Kept because ReadInteger has already moved position past the value by the time the range check
  // fails.
  const std::size_t at = position;
  const auto side = ReadInteger(bytes, position, what);
  if (!side) return side.error();
  constexpr auto kMaxSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  if (*side > kMaxSide) {
    return ErrorAtByte(at, std::string(what) + " " + std::to_string(*side) + " is above " + std::to_string(kMaxSide));
  }
  return static_cast<int>(*side);
}

std::string RowsCutShort(std::uint64_t rows, std::uint64_t row_bytes, std::uint64_t available) {
  return "pixel rows cut short: " + std::to_string(rows) + " rows of " + std::to_string(row_bytes) +
         " bytes announced, only " + std::to_string(available) + " bytes follow";
}

}  // namespace

std::optional<std::uint32_t> ReadWbmpInteger(std::span<const std::uint8_t> bytes, std::size_t& position) {
  return ReadInteger(bytes, position, "integer").ToOptional();
}

void AppendWbmpInteger(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::size_t groups = 1;
  while (groups < kWbmpIntegerMaxBytes && (value >> (7 * groups)) != 0) ++groups;
  for (std::size_t i = groups; i-- > 0;) {
    const auto group = static_cast<std::uint8_t>((value >> (7 * i)) & 0x7F);
    // The most significant group comes first, with 0x80 on all but the last: 128 becomes 0x81
    // 0x00.
    out.push_back(i == 0 ? group : static_cast<std::uint8_t>(group | 0x80));
  }
}

Result<MonoBitmap> ReadWbmp(std::span<const std::uint8_t> bytes) {
  if (Status header = CheckHeader(bytes); !header) return header.error();
  std::size_t position = 2;
  const auto width = ReadSide(bytes, position, "width");
  if (!width) return width.error();
  const auto height = ReadSide(bytes, position, "height");
  if (!height) return height.error();

  // Checked before anything is allocated: the rows must all be there.
  const std::size_t source_row = (static_cast<std::size_t>(*width) + 7) / 8;
  const std::size_t rows = static_cast<std::size_t>(*height);
  const std::size_t available = bytes.size() - position;
  // Dividing available by rows, instead of multiplying rows by source_row, keeps the check free of
  // overflow; a height of 0 needs no bytes.
  if (rows != 0 && source_row > available / rows) {
    return ErrorAtByte(position, RowsCutShort(rows, source_row, available));
  }

  MonoBitmap bitmap;
  bitmap.width = *width;
  bitmap.height = *height;
  // Source rows have no padding, while MonoBitmap rows are even: width 17 takes 3 source bytes
  // into a 4-byte row whose last byte stays 0.
  const std::size_t row = MonoBitmap::RowBytes(bitmap.width);
  bitmap.bits.assign(row * rows, 0);
  // A picture without columns has no bits, however many rows it claims.
  for (std::size_t y = 0; source_row != 0 && y < rows; ++y) {
    // The check above keeps this subspan within bytes.
    const auto source = bytes.subspan(position + y * source_row, source_row);
    std::copy(source.begin(), source.end(), bitmap.bits.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return bitmap;
}

}  // namespace zephyra::images
