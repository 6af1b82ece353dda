/*
 * Builds and reads the packed device-independent bitmap, whose pixels lie bottom-up in rows padded
 * to four bytes. Colours come from the colour table at 8 bits or less, and otherwise from the
 * pixel bits under fixed or bit-field masks. ToBytes lays the block out little endian,
 * CreateDibPalette turns the colour table into a logical palette, and MakeDeviceBitmap gives each
 * pixel as a top-down 0x00RRGGBB value. Each of these reads the header's width, height and bit
 * count as they stand.
 */
#include "images/packed_bitmap.h"

#include <bit>

namespace zephyra::images {
namespace {

// Low byte first; the casts keep one byte each, so bits above 0xFFFF are not written.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A colour component under a bit-field mask, widened to 8 bits by repeating
// its bits (so that the largest value gives 255).
std::uint32_t MaskedComponent(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  // The mask is shifted down to its lowest set bit and its width measured from there; for 0x7C00
  // that is shift 10, width 5.
  const int shift = std::countr_zero(mask);
  const int width = std::bit_width(mask >> shift);
  const std::uint64_t part = (value & mask) >> shift;
  // Components of eight or more bits keep their top eight.
  if (width >= 8) return static_cast<std::uint32_t>(part >> (width - 8));
  std::uint64_t widened = 0;
  int filled = 0;
  // Shorter components are repeated until at least 8 bits are filled, and the surplus is dropped:
  // a 5-bit 0x1F becomes 0x3FF over 10 bits, which shifted right by 2 is 0xFF; 0x10 becomes 528,
  // which gives 132.
  for (; filled < 8; filled += width) widened = widened << width | part;
  return static_cast<std::uint32_t>(widened >> (filled - 8));
}

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

}  // namespace

std::size_t DibRowBytes(std::int64_t width, int bit_count) {
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bit_count);
  // Bits are rounded up to whole 32-bit words: width 10 at 4 bits is 40 bits, so two words or 8
  // bytes; width 3 at 24 bits is 72 bits, so 12 bytes.
  return static_cast<std::size_t>((bits + 31) / 32 * 4);
}

std::size_t PackedBitmap::RowBytes() const { return DibRowBytes(header.width, header.bit_count); }

std::uint32_t PackedBitmap::IndexAt(std::int32_t x, std::int32_t y) const {
  // Rows are stored bottom-up, so image row y (0 at the top) is stored row height - 1 - y.
  const std::size_t row = static_cast<std::size_t>(header.height - 1 - y) * RowBytes();
  const int bits = header.bit_count;
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  const std::uint8_t byte = pixels[row + bit / 8];
  // Pixels fill a byte from its most significant bit: at 4 bits, x = 2 is the high nibble of byte
  // 1 (shift 4) and x = 3 is its low nibble (shift 0).
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  return (byte >> shift) & ((1u << bits) - 1);
}

std::uint32_t PackedBitmap::ColorAt(std::int32_t x, std::int32_t y) const {
  const int bits = header.bit_count;
  if (bits <= 8) {
    const std::uint32_t index = IndexAt(x, y);
    if (index >= colors.size()) return 0;
    const RgbQuad& q = colors[index];
    return Rgb(q.red, q.green, q.blue);
  }
  const std::size_t row = static_cast<std::size_t>(header.height - 1 - y) * RowBytes();
  const std::size_t at = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
  // 24-bit pixels are stored blue, green, red.
  if (bits == 24) return Rgb(pixels[at + 2], pixels[at + 1], pixels[at]);
  std::uint32_t value = pixels[at] | static_cast<std::uint32_t>(pixels[at + 1]) << 8;
  if (bits == 32) {
    value |= static_cast<std::uint32_t>(pixels[at + 2]) << 16 |
             static_cast<std::uint32_t>(pixels[at + 3]) << 24;
  }
  // The defaults are 5-5-5 for 16-bit pixels and 8-8-8 for 32-bit pixels; the masks replace them
  // only when the compression is bit fields.
  std::array<std::uint32_t, 3> m = bits == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                              : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
  if (header.compression == kCompressionBitFields && masks) m = *masks;
  return Rgb(MaskedComponent(value, m[0]), MaskedComponent(value, m[1]),
             MaskedComponent(value, m[2]));
}

std::vector<std::uint8_t> PackedBitmap::ToBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(kInfoHeaderSize + 12 + colors.size() * 4 + pixels.size());
  // Header fields are written as they stand; size, size_image and colors_used are not recomputed
  // from the data.
  Put32(out, header.size);
  Put32(out, static_cast<std::uint32_t>(header.width));
  Put32(out, static_cast<std::uint32_t>(header.height));
  Put16(out, header.planes);
  Put16(out, header.bit_count);
  Put32(out, header.compression);
  Put32(out, header.size_image);
  Put32(out, static_cast<std::uint32_t>(header.x_pels_per_meter));
  Put32(out, static_cast<std::uint32_t>(header.y_pels_per_meter));
  Put32(out, header.colors_used);
  Put32(out, header.colors_important);
  if (masks) {
    for (const std::uint32_t m : *masks) Put32(out, m);
  }
  for (const RgbQuad& q : colors) {
    out.push_back(q.blue);
    out.push_back(q.green);
    out.push_back(q.red);
    out.push_back(q.reserved);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::optional<Palette> CreateDibPalette(const PackedBitmap& dib) {
  std::uint64_t count = dib.header.colors_used;
  // An indexed picture with no colours-used count gets the full table (256 entries at 8 bits);
  // deeper pictures then have a count of 0 and get no palette.
  if (count == 0 && dib.header.bit_count <= 8) count = std::uint64_t{1} << dib.header.bit_count;
  if (count == 0 || count > 256 || count > dib.colors.size()) return std::nullopt;
  Palette palette;
  palette.entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    palette.entries.push_back({dib.colors[i].red, dib.colors[i].green, dib.colors[i].blue, 0});
  }
  return palette;
}

DeviceBitmap MakeDeviceBitmap(const PackedBitmap& dib) {
  DeviceBitmap bitmap;
  bitmap.width = dib.header.width;
  bitmap.height = dib.header.height;
  bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) *
                       static_cast<std::size_t>(bitmap.height));
  std::size_t i = 0;
  if (dib.header.bit_count > 8) {
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
      for (std::int32_t x = 0; x < bitmap.width; ++x) bitmap.pixels[i++] = dib.ColorAt(x, y);
    }
    return bitmap;
  }
  // Indexed pixels: every index of the bit count through one lookup table.
  const int bits = dib.header.bit_count;
  // The table starts at zero, so indexes past the colour table come out black, as they do in
  // ColorAt.
  std::array<std::uint32_t, 256> lookup{};
  for (std::size_t c = 0; c < lookup.size() && c < dib.colors.size(); ++c) {
    lookup[c] = Rgb(dib.colors[c].red, dib.colors[c].green, dib.colors[c].blue);
  }
  const std::size_t row_bytes = dib.RowBytes();
  const unsigned mask = (1u << bits) - 1;
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = dib.pixels.data() + static_cast<std::size_t>(bitmap.height - 1 - y) * row_bytes;
    for (std::int32_t x = 0; x < bitmap.width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
      const unsigned shift = 8u - static_cast<unsigned>(bits) - static_cast<unsigned>(bit % 8);
      bitmap.pixels[i++] = lookup[(row[bit / 8] >> shift) & mask];
    }
  }
  return bitmap;
}

}  // namespace zephyra::images
