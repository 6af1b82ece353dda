// The start animation: a short uncompressed AVI clip of 8-bit frames that the
// device window shows before the skin.
#pragma once

#include <cstdint>
#include <vector>

namespace zephyra::phones {

inline constexpr int kClipWidth = 160;
inline constexpr int kClipHeight = 120;
inline constexpr int kClipFrames = 30;
inline constexpr std::uint32_t kClipFrameIntervalUs = 100000;

// The file name in the graphics folder.
inline constexpr const char* kClipFileName = "start.avi";

// The whole AVI file. Needs a QGuiApplication (for the title's font).
std::vector<std::uint8_t> StartClip();

}  // namespace zephyra::phones
