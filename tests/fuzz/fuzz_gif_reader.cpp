// Arbitrary bytes as a GIF picture: the reader must give a picture whose
// parts agree with its header, or a failure whose reason names a byte of the
// input, never crash, over-read, hang or allocate more than the input's image
// data can decode to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_reason.h"
#include "images/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zephyra::images;
  const auto picture = DecodeGif(std::span<const std::uint8_t>(data, size));
  if (!picture) {
    if (!zephyra::fuzz::ReasonNamesAByteWithin(picture.reason(), size)) __builtin_trap();
    return 0;
  }
  const PackedBitmap& dib = picture->packed;
  const int bits = dib.header.bit_count;
  if (bits != 1 && bits != 4 && bits != 8) __builtin_trap();
  if (dib.header.width <= 0 || dib.header.height <= 0) __builtin_trap();
  if (dib.pixels.size() != dib.RowBytes() * static_cast<std::size_t>(dib.header.height)) __builtin_trap();
  if (dib.colors.size() != (std::size_t{1} << bits)) __builtin_trap();
  const std::uint64_t pixels = static_cast<std::uint64_t>(dib.header.width) * static_cast<std::uint64_t>(dib.header.height);
  if (pixels > kPixelsAlwaysAccepted && pixels > std::uint64_t{size} * 16384) __builtin_trap();
  if (picture->bitmap.pixels.size() != pixels) __builtin_trap();
  return 0;
}
