// AVI clips as the start animation of a phone plays them: a RIFF AVI file
// whose first video stream holds device-independent bitmap frames,
// uncompressed of 8 or 24 bits per pixel or run-length coded of 8 bits
// (where a frame may change only part of the one before it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "images/packed_bitmap.h"

namespace zephyra::images {

// A clip holds at most this many frames, and all its frames together at
// most kMaxClipPixels pixels (each frame's size is also held to
// kMaxPicturePixels); a larger clip is refused before its frames are made.
inline constexpr std::size_t kMaxClipFrames = 1000;
inline constexpr std::uint64_t kMaxClipPixels = std::uint64_t{1} << 24;

struct AviClip {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t frame_interval_us = 0;  // time from one frame to the next
  std::vector<DeviceBitmap> frames;
};

// The frames of the first video stream in file order. An empty frame chunk
// repeats the frame before it. Fails, saying what and at which byte, for
// anything that is no such clip: a chunk that runs past its list, a missing
// header, stream format or frame rate, a frame format other than the ones
// above, a picture of colour indexes whose colour table is cut short, an
// uncompressed frame cut short, no frame at all, or a clip beyond the caps.
Result<AviClip> DecodeAvi(std::span<const std::uint8_t> bytes);

// The clip of a file as DecodeAvi gives it; fails with the reason of the file
// reader when the file cannot be read.
Result<AviClip> ReadAviFile(std::string_view path);

}  // namespace zephyra::images
