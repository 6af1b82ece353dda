// Writing a video clip as a RIFF AVI file with one video stream, as the
// start animation of a phone uses it: frames of device-independent bitmap
// data, uncompressed or run-length coded, with an index.
#pragma once

#include <cstdint>
#include <vector>

#include "images/packed_bitmap.h"

namespace zephyra::images {

struct AviStreamData {
  // The frame format: width, height (positive: rows bottom-up), bit count and
  // compression (kCompressionNone or kCompressionRle8); the colour table of
  // pictures of 8 bits follows it.
  BitmapInfoHeader format;
  std::vector<RgbQuad> colors;
  std::uint32_t frame_interval_us = 100000;
  // Each frame's data as it goes into its chunk: plain bottom-up rows or
  // run-length codes.
  std::vector<std::vector<std::uint8_t>> frames;
};

// The whole file.
std::vector<std::uint8_t> EncodeAvi(const AviStreamData& stream);

}  // namespace zephyra::images
