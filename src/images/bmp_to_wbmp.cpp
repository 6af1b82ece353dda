#include "images/bmp_to_wbmp.h"

#include <algorithm>
#include <optional>

#include "base/byte_order.h"
#include "base/file_io.h"
#include "images/wbmp.h"

namespace zephyra::images {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kMinInfoHeaderSize = 40;
constexpr std::size_t kColourEntrySize = 4;

}  // namespace

BmpToWbmpResult BmpBytesToWbmp(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& wbmp) {
  constexpr auto kNotMonochrome = BmpToWbmpResult::kNotMonochromeBmp;
  if (file.size() < kFileHeaderSize + kMinInfoHeaderSize) return kNotMonochrome;
  if (file[0] != 'B' || file[1] != 'M') return kNotMonochrome;

  const std::span<const std::uint8_t> info = file.subspan(kFileHeaderSize);
  const std::uint32_t info_size = ReadLe32(info, 0);
  const auto width = static_cast<std::int32_t>(ReadLe32(info, 4));
  const auto height = static_cast<std::int32_t>(ReadLe32(info, 8));
  const std::uint16_t planes = ReadLe16(info, 12);
  const std::uint16_t bit_count = ReadLe16(info, 14);
  const std::uint32_t colours_used = ReadLe32(info, 32);

  const std::uint64_t colours = colours_used != 0 ? colours_used : bit_count < 32 ? std::uint64_t{1} << bit_count : 0;
  if (planes != 1 || bit_count != 1 || colours != 2) return kNotMonochrome;
  if (info_size < kMinInfoHeaderSize || info_size > info.size()) return kNotMonochrome;
  if (width <= 0 || height == 0) return kNotMonochrome;

  const std::size_t pixels_at = info_size + colours * kColourEntrySize;
  if (pixels_at > info.size()) return kNotMonochrome;
  const std::span<const std::uint8_t> pixels = info.subspan(pixels_at);

  const bool top_down = height < 0;
  const std::uint64_t rows = top_down ? -static_cast<std::int64_t>(height) : height;
  const std::size_t row_length = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t stride = (row_length + 3) / 4 * 4;
  // The last row needs only its own bytes, not its padding.
  if (rows > (pixels.size() + stride - row_length) / stride) return kNotMonochrome;

  std::vector<std::uint8_t> out = {0, 0};
  AppendWbmpInteger(out, static_cast<std::uint32_t>(width));
  AppendWbmpInteger(out, static_cast<std::uint32_t>(rows));
  out.reserve(out.size() + row_length * rows);
  for (std::uint64_t y = 0; y < rows; ++y) {
    const std::uint64_t stored = top_down ? y : rows - 1 - y;
    const auto row = pixels.subspan(stored * stride, row_length);
    out.insert(out.end(), row.begin(), row.end());
  }
  wbmp = std::move(out);
  return BmpToWbmpResult::kOk;
}

BmpToWbmpResult BmpToWbmp(const std::string& path, std::vector<std::uint8_t>& wbmp) {
  const auto file = zephyra::ReadWholeFile(path);
  if (!file) return BmpToWbmpResult::kCannotOpen;
  return BmpBytesToWbmp(*file, wbmp);
}

}  // namespace zephyra::images
