// The headers of a BMP file, read in one place for both readers of BMP files:
// the picture reader of skins and previews (bmp_reader.h), which takes many
// bit counts and compressions, and the conversion of monochrome bitmaps into
// WBMP (bmp_to_wbmp.h), which takes one. Each reader applies its own rules to
// the fields read here; the reading itself refuses only what neither could
// read: a file header that is cut short or is not "BM", and an information
// header that is cut short, smaller than 40 bytes or larger than the file.
//
// The file layout: the 14-byte file header ("BM", file size, two reserved
// words, pixel offset), the information header (40 bytes or a longer
// version), the bit-field masks of 16 and 32-bit pictures with compression 3
// when the header is too short to hold them, the colour table (4 bytes an
// entry: blue, green, red, 0), then the pixel rows. The pixels are taken to
// start right behind the colour table; the file header's pixel offset is not
// used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "images/packed_bitmap.h"

namespace zephyra::images {

inline constexpr std::size_t kBmpFileHeaderSize = 14;

// Offsets in the file of the information header fields that the readers name
// in their reasons.
inline constexpr std::size_t kBmpInfoHeaderAt = kBmpFileHeaderSize;
inline constexpr std::size_t kBmpWidthAt = kBmpInfoHeaderAt + 4;
inline constexpr std::size_t kBmpHeightAt = kBmpInfoHeaderAt + 8;
inline constexpr std::size_t kBmpPlanesAt = kBmpInfoHeaderAt + 12;
inline constexpr std::size_t kBmpBitCountAt = kBmpInfoHeaderAt + 14;
inline constexpr std::size_t kBmpCompressionAt = kBmpInfoHeaderAt + 16;
inline constexpr std::size_t kBmpColoursUsedAt = kBmpInfoHeaderAt + 32;

struct BmpHeaders {
  // The file header's file size and pixel offset, as they stand; the readers
  // use neither.
  std::uint32_t file_size = 0;
  std::uint32_t pixel_offset = 0;

  // The first 40 bytes of the information header as they stand; `info.size`
  // is the size of the whole information header (40 or more).
  BitmapInfoHeader info;

  // The colours-used value, or 2 to the power of the bit count when that is
  // 0 (bit counts above 32 give 0).
  std::uint64_t colour_count = 0;

  // The red, green and blue masks of a 16 or 32-bit picture with compression
  // 3: inside an information header of 52 bytes or more, else right behind
  // the header. None for every other picture.
  std::optional<std::array<std::uint32_t, 3>> masks;

  // Where the colour table starts (behind the header and the masks that
  // follow it) and how many entries it has: the colour count for bit counts
  // up to 8, else the colours-used value. The table may run past the end of
  // the file; ReadBmpColourTable checks that.
  std::size_t table_at = 0;
  std::uint64_t table_entries = 0;

  // Where the pixel rows start: right behind the colour table. May lie
  // beyond the end of the file.
  std::uint64_t PixelsAt() const { return table_at + table_entries * 4; }

  // Rows stored top row first (a negative height).
  bool TopDown() const { return info.height < 0; }
  // The number of rows, whichever way they are stored.
  std::uint64_t Rows() const {
    return TopDown() ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(info.height))
                     : static_cast<std::uint64_t>(info.height);
  }
};

// Reads the file header, the information header and, for bit-field
// pictures, the masks. Fails, saying what and at which byte, when the file
// header is cut short or does not start with "BM", when the information
// header is cut short, smaller than 40 bytes or larger than the rest of the
// file, or when the masks are cut short.
Result<BmpHeaders> ReadBmpHeaders(std::span<const std::uint8_t> file);

// The entries of the colour table; fails when the table runs past the end of
// the file.
Result<std::vector<RgbQuad>> ReadBmpColourTable(std::span<const std::uint8_t> file, const BmpHeaders& headers);

// The failure of pixel rows that the file does not hold: `rows` rows of
// `row_bytes` bytes announced at `at`, where only `available` bytes follow.
Error BmpRowsCutShort(std::size_t at, std::uint64_t rows, std::uint64_t row_bytes, std::uint64_t available);

}  // namespace zephyra::images
