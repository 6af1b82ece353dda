// Arbitrary bytes as a BMP file: the conversion must succeed or report that
// the file is no monochrome bitmap with a reason that names a byte of the
// input, never crash, over-read or allocate more than the input can fill;
// what it writes must read back as a WBMP picture whose bits behind the last
// pixel of each row are 0.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_reason.h"
#include "images/bmp_to_wbmp.h"
#include "images/wbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zephyra::images::BmpToWbmpResult;
  const auto converted = zephyra::images::BmpBytesToWbmp(std::span<const std::uint8_t>(data, size));
  if (converted.result == BmpToWbmpResult::kNotMonochromeBmp) {
    if (!converted.wbmp.empty()) __builtin_trap();
    if (!zephyra::fuzz::ReasonNamesAByteWithin(converted.reason, size)) __builtin_trap();
    return 0;
  }
  if (converted.result != BmpToWbmpResult::kOk || !converted.reason.empty()) __builtin_trap();
  if (converted.wbmp.size() > size) __builtin_trap();
  const auto bitmap = zephyra::images::ReadWbmp(converted.wbmp);
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) __builtin_trap();
  const int tail = bitmap->width % 8;
  if (tail != 0) {
    const std::size_t stride = zephyra::images::MonoBitmap::RowBytes(bitmap->width);
    const std::size_t last = (static_cast<std::size_t>(bitmap->width) - 1) / 8;
    const auto unused = static_cast<std::uint8_t>(0xFF >> tail);
    for (std::size_t y = 0; y < static_cast<std::size_t>(bitmap->height); ++y) {
      if (bitmap->bits[y * stride + last] & unused) __builtin_trap();
    }
  }
  return 0;
}
