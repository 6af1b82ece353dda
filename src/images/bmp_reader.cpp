#include "images/bmp_reader.h"

#include <cstring>
#include <vector>

#include "base/byte_order.h"

namespace zephyra::images {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMasksInHeaderSize = 52;  // headers of this size or more hold the masks

// Run-length pixels (8 or 4 bits) into the bottom-up rows of the packed
// block. Pixels beyond the row are dropped; data that ends early, or an end of
// picture code, leaves the remaining pixels at index 0.
void DecodeRunLength(std::span<const std::uint8_t> data, int bits, PackedBitmap& dib) {
  const std::int64_t width = dib.header.width;
  const std::int64_t height = dib.header.height;
  const std::size_t row_bytes = dib.RowBytes();
  std::int64_t x = 0;
  std::int64_t y = 0;
  auto put = [&](std::uint8_t index) {
    if (x < width && y < height) {
      std::uint8_t& byte = dib.pixels[static_cast<std::size_t>(y) * row_bytes +
                                      static_cast<std::size_t>(bits == 8 ? x : x / 2)];
      if (bits == 8) {
        byte = index;
      } else {
        byte |= static_cast<std::uint8_t>((index & 0x0F) << (x % 2 == 0 ? 4 : 0));
      }
    }
    ++x;
  };
  // The pixel `i` of a run or literal byte: 4-bit pictures take nibbles high first.
  auto pixel = [bits](std::uint8_t byte, std::size_t i) {
    return bits == 8 ? byte : static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  };
  std::size_t pos = 0;
  while (y < height && pos + 2 <= data.size()) {
    const std::uint8_t count = data[pos];
    const std::uint8_t code = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (std::size_t i = 0; i < count && x < width; ++i) put(pixel(code, i));
      continue;
    }
    if (code == 0) {  // end of row
      x = 0;
      ++y;
    } else if (code == 1) {  // end of picture
      return;
    } else if (code == 2) {  // move right and up
      if (pos + 2 > data.size()) return;
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
    } else {  // `code` pixels as they stand, padded to an even byte count
      const std::size_t bytes = bits == 8 ? code : (code + 1u) / 2;
      if (pos + bytes > data.size()) return;
      for (std::size_t i = 0; i < code; ++i) put(pixel(data[pos + (bits == 8 ? i : i / 2)], i));
      pos += bytes + (bytes % 2);
    }
  }
}

}  // namespace

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::span<const std::uint8_t> rest = bytes.subspan(kFileHeaderSize);
  if (rest.size() < kInfoHeaderSize) return std::nullopt;

  BitmapInfoHeader file_header;
  file_header.size = ReadLe32(rest, 0);
  file_header.width = static_cast<std::int32_t>(ReadLe32(rest, 4));
  file_header.height = static_cast<std::int32_t>(ReadLe32(rest, 8));
  file_header.planes = ReadLe16(rest, 12);
  file_header.bit_count = ReadLe16(rest, 14);
  file_header.compression = ReadLe32(rest, 16);
  file_header.size_image = ReadLe32(rest, 20);
  file_header.x_pels_per_meter = static_cast<std::int32_t>(ReadLe32(rest, 24));
  file_header.y_pels_per_meter = static_cast<std::int32_t>(ReadLe32(rest, 28));
  file_header.colors_used = ReadLe32(rest, 32);
  file_header.colors_important = ReadLe32(rest, 36);

  // Longer information headers (versions 4 and 5) are read for their first
  // 40 bytes and their masks; the colour table follows the whole header.
  const std::uint32_t header_size = file_header.size;
  if (header_size < kInfoHeaderSize || header_size > rest.size()) return std::nullopt;
  const int bits = file_header.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return std::nullopt;
  }
  const bool bit_fields = file_header.compression == kCompressionBitFields;
  const bool run_length = (file_header.compression == kCompressionRle8 && bits == 8) ||
                          (file_header.compression == kCompressionRle4 && bits == 4);
  if (file_header.compression != kCompressionNone && !run_length &&
      !(bit_fields && (bits == 16 || bits == 32))) {
    return std::nullopt;
  }
  const bool top_down = file_header.height < 0;
  if (top_down && run_length) return std::nullopt;
  const std::int64_t height = top_down ? -static_cast<std::int64_t>(file_header.height)
                                       : file_header.height;
  const std::int64_t width = file_header.width;
  if (width <= 0 || height <= 0) return std::nullopt;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPicturePixels) {
    return std::nullopt;
  }

  std::size_t at = header_size;
  std::optional<std::array<std::uint32_t, 3>> masks;
  if (bit_fields) {
    const std::size_t masks_at = header_size >= kMasksInHeaderSize ? kInfoHeaderSize : at;
    if (masks_at + 12 > rest.size()) return std::nullopt;
    masks = {ReadLe32(rest, masks_at), ReadLe32(rest, masks_at + 4), ReadLe32(rest, masks_at + 8)};
    if (header_size < kMasksInHeaderSize) at += 12;
  }
  const std::uint64_t colour_count = file_header.colors_used != 0
                                         ? file_header.colors_used
                                         : std::uint64_t{1} << bits;
  const std::uint64_t table_entries = bits <= 8 ? colour_count : file_header.colors_used;
  if (table_entries > (rest.size() - at) / 4) return std::nullopt;
  const std::span<const std::uint8_t> table = rest.subspan(at, static_cast<std::size_t>(table_entries) * 4);
  at += table.size();

  const std::size_t row_bytes = DibRowBytes(width, bits);
  const std::uint64_t pixel_bytes = static_cast<std::uint64_t>(row_bytes) * static_cast<std::uint64_t>(height);
  const std::span<const std::uint8_t> data = rest.subspan(at);
  if (run_length) {
    // A run of two bytes stands for at most 255 pixels.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels > kPixelsAlwaysAccepted && pixels > std::uint64_t{data.size()} * 128) return std::nullopt;
  } else if (pixel_bytes > data.size()) {
    return std::nullopt;
  }

  Picture picture;
  PackedBitmap& dib = picture.packed;
  dib.header = file_header;
  dib.header.size = kInfoHeaderSize;
  dib.header.height = static_cast<std::int32_t>(height);
  dib.header.size_image = static_cast<std::uint32_t>(pixel_bytes);
  dib.masks = masks;
  if (bits <= 8) {
    dib.colors.reserve(static_cast<std::size_t>(colour_count));
    for (std::size_t i = 0; i < table.size(); i += 4) {
      dib.colors.push_back({table[i], table[i + 1], table[i + 2], 0});
    }
  } else {
    dib.header.colors_used = 0;
  }
  dib.pixels.resize(static_cast<std::size_t>(pixel_bytes));
  if (run_length) {
    dib.header.compression = kCompressionNone;
    DecodeRunLength(data, bits, dib);
  }
  const std::uint8_t* source = data.data();
  for (std::int64_t row = 0; row < height && !run_length; ++row) {
    const std::int64_t target = top_down ? height - 1 - row : row;
    std::memcpy(dib.pixels.data() + static_cast<std::size_t>(target) * row_bytes,
                source + static_cast<std::size_t>(row) * row_bytes, row_bytes);
  }

  if (colour_count <= 256) {
    Palette palette;
    for (std::size_t i = 0; i < table.size(); i += 4) {
      palette.entries.push_back({table[i + 2], table[i + 1], table[i], 0});
    }
    if (!palette.entries.empty()) picture.palette = std::move(palette);
  }
  picture.bitmap = MakeDeviceBitmap(dib);
  return picture;
}

}  // namespace zephyra::images
