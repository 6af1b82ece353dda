// Arbitrary bytes as an AVI clip: the reader must give frames of the clip's
// size within the frame and pixel caps, or a failure whose reason names a
// byte of the input, never crash, over-read, hang or allocate beyond that.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_reason.h"
#include "images/avi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zephyra::images;
  const auto clip = DecodeAvi(std::span<const std::uint8_t>(data, size));
  if (!clip) {
    if (!zephyra::fuzz::ReasonNamesAByteWithin(clip.reason(), size)) __builtin_trap();
    return 0;
  }
  if (clip->width <= 0 || clip->height <= 0 || clip->frame_interval_us == 0) __builtin_trap();
  if (clip->frames.empty() || clip->frames.size() > kMaxClipFrames) __builtin_trap();
  const std::uint64_t pixels = static_cast<std::uint64_t>(clip->width) * static_cast<std::uint64_t>(clip->height);
  if (pixels * clip->frames.size() > kMaxClipPixels) __builtin_trap();
  for (const DeviceBitmap& frame : clip->frames) {
    if (frame.width != clip->width || frame.height != clip->height || frame.pixels.size() != pixels) __builtin_trap();
  }
  return 0;
}
