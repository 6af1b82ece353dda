// The program's own picture types: the packed device-independent bitmap
// (information header, colour table, pixel rows bottom-up, each row padded to
// a multiple of 4 bytes), the logical palette and the device bitmap that the
// screen layer paints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zephyra::images {

inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kCompressionNone = 0;
inline constexpr std::uint32_t kCompressionRle8 = 1;
inline constexpr std::uint32_t kCompressionRle4 = 2;
inline constexpr std::uint32_t kCompressionBitFields = 3;

// The largest picture the readers accept (for example 4096 x 4096): the
// device bitmap takes four bytes a pixel.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 24;

// Compressed pixels (GIF, run-length BMP) are allocated only up to what their
// data can decode to, but a picture of up to this many pixels is always
// accepted, so that a cut-off file still shows the rows it holds.
inline constexpr std::uint64_t kPixelsAlwaysAccepted = std::uint64_t{1} << 20;

// The 40-byte bitmap information header.
struct BitmapInfoHeader {
  std::uint32_t size = kInfoHeaderSize;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: rows run bottom-up
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 0;
  std::uint32_t compression = kCompressionNone;
  std::uint32_t size_image = 0;
  std::int32_t x_pels_per_meter = 0;
  std::int32_t y_pels_per_meter = 0;
  std::uint32_t colors_used = 0;
  std::uint32_t colors_important = 0;
};

// One colour table entry, in file order.
struct RgbQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

// Header, colour table and pixel rows of one picture.
struct PackedBitmap {
  BitmapInfoHeader header;
  // Red, green and blue masks of a bit-field picture (compression 3); they
  // stand between the header and the colour table in the packed form.
  std::optional<std::array<std::uint32_t, 3>> masks;
  std::vector<RgbQuad> colors;
  std::vector<std::uint8_t> pixels;  // rows bottom-up, each RowBytes() long

  // Bytes per row: the row's bits rounded up to a multiple of 4 bytes.
  std::size_t RowBytes() const;

  // The colour of the pixel in image row y (0 = top) and column x as
  // 0x00RRGGBB; colour indexes beyond the table give black.
  std::uint32_t ColorAt(std::int32_t x, std::int32_t y) const;

  // The colour table index of a pixel of a picture of 8 bits or less.
  std::uint32_t IndexAt(std::int32_t x, std::int32_t y) const;

  // The packed block as one byte sequence (little endian): header, masks,
  // colour table, pixel rows.
  std::vector<std::uint8_t> ToBytes() const;
};

// Bytes per row of a picture of the given width and bit count.
std::size_t DibRowBytes(std::int64_t width, int bit_count);

// One logical palette entry.
struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

struct Palette {
  std::uint16_t version = 0x300;
  std::vector<PaletteEntry> entries;
};

// The logical palette of the colour table that follows the header: the
// header's colours-used count of entries, or 2 to the power of its bit count
// when that is 0. None when that count is 0, above 256 or beyond the colour
// table held.
std::optional<Palette> CreateDibPalette(const PackedBitmap& dib);

// A device bitmap: rows top-down, pixels 0x00RRGGBB.
struct DeviceBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The device bitmap of a packed bitmap's pixels.
DeviceBitmap MakeDeviceBitmap(const PackedBitmap& dib);

// A loaded picture: the device bitmap, the packed block and, for pictures of
// at most 256 colours, the palette.
struct Picture {
  DeviceBitmap bitmap;
  PackedBitmap packed;
  std::optional<Palette> palette;
};

}  // namespace zephyra::images
