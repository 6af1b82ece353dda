// Arbitrary bytes as a WBMP picture: the reader must return a bitmap whose
// bits match its size, or a failure whose reason names a byte of the input,
// never crash, over-read or allocate more than the input can fill.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_reason.h"
#include "images/wbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bitmap = zephyra::images::ReadWbmp(std::span<const std::uint8_t>(data, size));
  if (!bitmap) {
    if (!zephyra::fuzz::ReasonNamesAByteWithin(bitmap.reason(), size)) __builtin_trap();
    return 0;
  }
  if (bitmap->width < 0 || bitmap->height < 0) __builtin_trap();
  const std::size_t row = zephyra::images::MonoBitmap::RowBytes(bitmap->width);
  if (bitmap->bits.size() != row * static_cast<std::size_t>(bitmap->height)) __builtin_trap();
  // Every bitmap row needs its own bytes in the input (at most one padding byte more).
  if (row != 0 && bitmap->bits.size() > 2 * size) __builtin_trap();
  return 0;
}
