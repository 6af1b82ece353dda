// Arbitrary bytes as a BMP file: the conversion must succeed or report that
// the file is no monochrome bitmap, never crash, over-read or allocate more
// than the input can fill; what it writes must read back as a WBMP picture.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/bmp_to_wbmp.h"
#include "images/wbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zephyra::images::BmpToWbmpResult;
  std::vector<std::uint8_t> wbmp;
  const BmpToWbmpResult result = zephyra::images::BmpBytesToWbmp(std::span<const std::uint8_t>(data, size), wbmp);
  if (result == BmpToWbmpResult::kNotMonochromeBmp) {
    if (!wbmp.empty()) __builtin_trap();
    return 0;
  }
  if (result != BmpToWbmpResult::kOk || wbmp.size() > size) __builtin_trap();
  const auto bitmap = zephyra::images::ReadWbmp(wbmp);
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) __builtin_trap();
  return 0;
}
