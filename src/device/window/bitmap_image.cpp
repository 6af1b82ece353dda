/*
 * Copies a device bitmap pixel by pixel into an opaque 32-bit Qt image.
 */
#include "device/window/bitmap_image.h"

namespace zephyra::device {

QImage ToImage(const images::DeviceBitmap& bitmap) {
  // The product is computed in std::size_t rather than int. A bitmap with fewer pixels than width
  // times height yields a null image, and none of its pixels are read.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
    return {};
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The alpha byte is forced to full, so every pixel is opaque.
    for (int x = 0; x < bitmap.width; ++x) row[x] = 0xFF000000u | bitmap.At(x, y);
  }
  return image;
}

}  // namespace zephyra::device
