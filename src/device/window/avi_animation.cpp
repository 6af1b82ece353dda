/*
 * Turns an AVI file into the frames and frame interval the start animation plays; when the reader
 * fails it logs a warning and returns nothing.
 */
#include "device/window/avi_animation.h"

#include <QtGlobal>
#include <algorithm>

#include "base/path_service.h"
#include "device/window/bitmap_image.h"
#include "images/avi_reader.h"

namespace zephyra::device {

std::optional<AnimationClip> LoadAviAnimation(const std::string& path) {
  auto clip = images::ReadAviFile(ResolvePath(path));
  if (!clip) {
    // The phone starts without its animation; say why for whoever made the clip.
    qWarning("start clip %s not shown: %s", path.c_str(), clip.reason().c_str());
    return std::nullopt;
  }
  AnimationClip animation;
  // The reader's microseconds become milliseconds held between 1 and 60000: 66666 µs gives 66 ms,
  // and anything under 2000 µs gives 1.
  animation.interval_ms = static_cast<int>(std::clamp<std::uint32_t>(clip->frame_interval_us / 1000, 1, 60000));
  for (const images::DeviceBitmap& frame : clip->frames) {
    // A frame with too few pixels becomes a null image, because that is what ToImage returns for
    // it.
    animation.frames.push_back(ToImage(frame));
  }
  return animation;
}

}  // namespace zephyra::device
