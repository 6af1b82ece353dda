// Arbitrary bytes as a BMP picture: the reader must give a picture whose
// pixel rows the input holds or its run-length data can fill, or a failure
// whose reason names a byte of the input, never crash, over-read or allocate
// beyond that.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_reason.h"
#include "images/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zephyra::images;
  const auto picture = DecodeBmp(std::span<const std::uint8_t>(data, size));
  if (!picture) {
    if (!zephyra::fuzz::ReasonNamesAByteWithin(picture.reason(), size)) __builtin_trap();
    return 0;
  }
  const PackedBitmap& dib = picture->packed;
  if (dib.header.width <= 0 || dib.header.height <= 0) __builtin_trap();
  if (dib.pixels.size() != dib.RowBytes() * static_cast<std::size_t>(dib.header.height)) __builtin_trap();
  // Plain rows must all be in the input; run-length rows as many as their data can fill.
  const std::uint64_t pixels = static_cast<std::uint64_t>(dib.header.width) * static_cast<std::uint64_t>(dib.header.height);
  if (dib.pixels.size() > size && pixels > kPixelsAlwaysAccepted && pixels > std::uint64_t{size} * 128) {
    __builtin_trap();
  }
  if (dib.colors.size() * 4 > size) __builtin_trap();
  if (picture->palette && picture->palette->entries.size() > 256) __builtin_trap();
  if (picture->bitmap.pixels.size() !=
      static_cast<std::size_t>(dib.header.width) * static_cast<std::size_t>(dib.header.height)) {
    __builtin_trap();
  }
  return 0;
}
