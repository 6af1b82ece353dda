/*
 * Reads the BMP file header, the first 40 bytes of the information header and, for bit-field
 * pictures, the colour masks. From these it derives where the colour table starts and how many
 * entries it holds. ReadBmpHeaders must run first, because ReadBmpColourTable takes the table
 * position and count from its result. Every failure names the byte where the problem was found.
 */
#include "images/bmp_header.h"

#include <string>

#include "base/byte_order.h"

namespace zephyra::images {
namespace {

// Three 4-byte masks: red, green and blue.
constexpr std::size_t kMaskBytes = 12;
// Information headers of this size or more (versions 2 to 5) hold the masks.
constexpr std::uint32_t kMasksInHeaderSize = 52;

// Expects at least 40 bytes; ReadBmpHeaders checks this before calling.
BitmapInfoHeader ReadInfoFields(std::span<const std::uint8_t> info) {
  BitmapInfoHeader header;
  header.size = ReadLe32(info, 0);
  header.width = static_cast<std::int32_t>(ReadLe32(info, 4));
  header.height = static_cast<std::int32_t>(ReadLe32(info, 8));
  header.planes = ReadLe16(info, 12);
  header.bit_count = ReadLe16(info, 14);
  header.compression = ReadLe32(info, 16);
  header.size_image = ReadLe32(info, 20);
  header.x_pels_per_meter = static_cast<std::int32_t>(ReadLe32(info, 24));
  header.y_pels_per_meter = static_cast<std::int32_t>(ReadLe32(info, 28));
  header.colors_used = ReadLe32(info, 32);
  header.colors_important = ReadLe32(info, 36);
  return header;
}

bool HasBitFieldMasks(const BitmapInfoHeader& info) {
  return info.compression == kCompressionBitFields && (info.bit_count == 16 || info.bit_count == 32);
}

}  // namespace

Result<BmpHeaders> ReadBmpHeaders(std::span<const std::uint8_t> file) {
  if (file.size() < kBmpFileHeaderSize) return ErrorAtByte(0, "file header cut short");
  if (file[0] != 'B' || file[1] != 'M') return ErrorAtByte(0, "no BMP signature \"BM\"");
  // The check at the line above guarantees at least 14 bytes, so this subtraction cannot wrap.
  if (file.size() - kBmpFileHeaderSize < kInfoHeaderSize) {
    return ErrorAtByte(kBmpInfoHeaderAt, "information header cut short");
  }
  BmpHeaders headers;
  headers.file_size = ReadLe32(file, 2);
  headers.pixel_offset = ReadLe32(file, 10);
  headers.info = ReadInfoFields(file.subspan(kBmpInfoHeaderAt));
  const std::uint32_t size = headers.info.size;
  if (size < kInfoHeaderSize) {
    return ErrorAtByte(kBmpInfoHeaderAt, "information header size " + std::to_string(size) + " is below 40");
  }
  if (size > file.size() - kBmpFileHeaderSize) {
    return ErrorAtByte(kBmpInfoHeaderAt,
                       "information header of " + std::to_string(size) + " bytes runs past the end of the file");
  }

  const std::uint16_t bits = headers.info.bit_count;
  const std::uint32_t used = headers.info.colors_used;
  // The guard keeps the shift in range. For example, 8 bits with colours-used 0 gives 256, 24 bits
  // gives 2^24, and 40 bits gives 0.
  headers.colour_count = used != 0 ? used : bits <= 32 ? std::uint64_t{1} << bits : 0;
  headers.table_at = kBmpInfoHeaderAt + size;
  if (HasBitFieldMasks(headers.info)) {
    // With a 40-byte header, the masks sit at byte 54, where the table would start, and the table
    // moves on to byte 66. With a header of 52 bytes or more, the masks are read from inside the
    // header at byte 54 and the table stays where it is.
    const std::size_t masks_at = size >= kMasksInHeaderSize ? kBmpInfoHeaderAt + kInfoHeaderSize : headers.table_at;
    if (masks_at + kMaskBytes > file.size()) return ErrorAtByte(masks_at, "bit-field masks cut short");
    headers.masks = {ReadLe32(file, masks_at), ReadLe32(file, masks_at + 4), ReadLe32(file, masks_at + 8)};
    if (size < kMasksInHeaderSize) headers.table_at += kMaskBytes;
  }
  headers.table_entries = bits <= 8 ? headers.colour_count : used;
  return headers;
}

Result<std::vector<RgbQuad>> ReadBmpColourTable(std::span<const std::uint8_t> file, const BmpHeaders& headers) {
  const std::size_t at = headers.table_at;
  // Dividing the remaining bytes avoids multiplying the entry count. For example, a 100-byte file
  // with the table at 54 has room for 46 / 4 = 11 entries, so 12 entries fail.
  if (at > file.size() || headers.table_entries > (file.size() - at) / 4) {
    return ErrorAtByte(at, "colour table of " + std::to_string(headers.table_entries) + " entries cut short");
  }
  std::vector<RgbQuad> table;
  table.reserve(static_cast<std::size_t>(headers.table_entries));
  // `i` steps through the file four bytes per entry; the fourth byte is read as 0 instead of taken
  // from the file.
  for (std::size_t i = at; table.size() < headers.table_entries; i += 4) {
    table.push_back({file[i], file[i + 1], file[i + 2], 0});
  }
  return table;
}

Error BmpRowsCutShort(std::size_t at, std::uint64_t rows, std::uint64_t row_bytes, std::uint64_t available) {
  return ErrorAtByte(at, "pixel rows cut short: " + std::to_string(rows) + " rows of " + std::to_string(row_bytes) +
                             " bytes announced, only " + std::to_string(available) + " bytes follow");
}

}  // namespace zephyra::images
