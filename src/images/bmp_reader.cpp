#include "images/bmp_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "images/bmp_header.h"
#include "images/run_length.h"

namespace zephyra::images {
namespace {

// How the pixels are stored.
struct PixelFormat {
  int bits = 0;
  bool run_length = false;
};

// The size of the picture in pixels.
struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint64_t Pixels() const { return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height); }
};

// Bit count and compression: plain pixels of 1, 4, 8, 16, 24 and 32 bits,
// bit fields of 16 and 32 bits, run-length data of 8 and 4 bits (bottom-up
// only).
Result<PixelFormat> CheckPixelFormat(const BitmapInfoHeader& info) {
  const int bits = info.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return ErrorAtByte(kBmpBitCountAt, "bit count " + std::to_string(bits) + " is not 1, 4, 8, 16, 24 or 32");
  }
  const bool bit_fields = info.compression == kCompressionBitFields && (bits == 16 || bits == 32);
  const bool run_length = (info.compression == kCompressionRle8 && bits == 8) ||
                          (info.compression == kCompressionRle4 && bits == 4);
  if (info.compression != kCompressionNone && !run_length && !bit_fields) {
    return ErrorAtByte(kBmpCompressionAt, "compression " + std::to_string(info.compression) +
                                              " does not go with " + std::to_string(bits) + " bits per pixel");
  }
  if (run_length && info.height < 0) {
    return ErrorAtByte(kBmpHeightAt, "run-length picture with rows top-down");
  }
  return PixelFormat{bits, run_length};
}

// Width and height must be positive and their product at most kMaxPicturePixels.
Result<PictureSize> CheckPictureSize(const BmpHeaders& headers) {
  const PictureSize size{headers.info.width, static_cast<std::int64_t>(headers.Rows())};
  if (size.width <= 0) return ErrorAtByte(kBmpWidthAt, "width " + std::to_string(size.width) + " is not positive");
  if (size.height == 0) return ErrorAtByte(kBmpHeightAt, "height is 0");
  if (size.Pixels() > kMaxPicturePixels) {
    return ErrorAtByte(kBmpWidthAt, "picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                                        " pixels is larger than " + std::to_string(kMaxPicturePixels) + " pixels");
  }
  return size;
}

// Plain rows must all be in the data; run-length data must be able to fill
// the picture (a run of two bytes stands for at most 255 pixels) unless the
// picture is small enough to be accepted anyway.
Status CheckPixelData(std::span<const std::uint8_t> data, std::size_t data_at, const PixelFormat& format,
                      const PictureSize& size, std::size_t row_bytes) {
  if (format.run_length) {
    if (size.Pixels() > kPixelsAlwaysAccepted && size.Pixels() > std::uint64_t{data.size()} * 128) {
      return ErrorAtByte(data_at, "run-length data of " + std::to_string(data.size()) + " bytes cannot fill " +
                                      std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels");
    }
  } else if (std::uint64_t{row_bytes} * static_cast<std::uint64_t>(size.height) > data.size()) {
    return BmpRowsCutShort(data_at, static_cast<std::uint64_t>(size.height), row_bytes, data.size());
  }
  return {};
}

// Plain rows into the bottom-up rows of the packed block.
void CopyRows(std::span<const std::uint8_t> data, bool top_down, PackedBitmap& dib) {
  const std::size_t row_bytes = dib.RowBytes();
  const auto height = static_cast<std::size_t>(dib.header.height);
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t target = top_down ? height - 1 - row : row;
    const auto source = data.subspan(row * row_bytes, row_bytes);
    std::copy(source.begin(), source.end(), dib.pixels.begin() + static_cast<std::ptrdiff_t>(target * row_bytes));
  }
}

// The palette of a picture of at most 256 colours, from the file's colour table.
std::optional<Palette> MakePalette(const BmpHeaders& headers, const std::vector<RgbQuad>& table) {
  if (headers.colour_count > 256 || table.empty()) return std::nullopt;
  Palette palette;
  for (const RgbQuad& q : table) palette.entries.push_back({q.red, q.green, q.blue, 0});
  return palette;
}

}  // namespace

Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes) {
  const auto headers = ReadBmpHeaders(bytes);
  if (!headers) return headers.error();
  const auto format = CheckPixelFormat(headers->info);
  if (!format) return format.error();
  const auto size = CheckPictureSize(*headers);
  if (!size) return size.error();
  const auto table = ReadBmpColourTable(bytes, *headers);
  if (!table) return table.error();

  const auto data_at = static_cast<std::size_t>(headers->PixelsAt());  // inside the file: the table is
  const std::span<const std::uint8_t> data = bytes.subspan(data_at);
  const std::size_t row_bytes = DibRowBytes(size->width, format->bits);
  if (Status there = CheckPixelData(data, data_at, *format, *size, row_bytes); !there) return there.error();
  const std::uint64_t pixel_bytes = static_cast<std::uint64_t>(row_bytes) * static_cast<std::uint64_t>(size->height);

  Picture picture;
  PackedBitmap& dib = picture.packed;
  dib.header = headers->info;
  dib.header.size = kInfoHeaderSize;
  dib.header.height = static_cast<std::int32_t>(size->height);
  dib.header.size_image = static_cast<std::uint32_t>(pixel_bytes);
  dib.masks = headers->masks;
  if (format->bits <= 8) {
    dib.colors = *table;
  } else {
    dib.header.colors_used = 0;
  }
  dib.pixels.resize(static_cast<std::size_t>(pixel_bytes));
  if (format->run_length) {
    dib.header.compression = kCompressionNone;
    DecodeRunLength(data, dib);
  } else {
    CopyRows(data, headers->TopDown(), dib);
  }
  picture.palette = MakePalette(*headers, *table);
  picture.bitmap = MakeDeviceBitmap(dib);
  return picture;
}

}  // namespace zephyra::images
