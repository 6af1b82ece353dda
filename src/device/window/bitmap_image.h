// The program's device bitmaps as Qt pictures.
#pragma once

#include <QImage>

#include "images/packed_bitmap.h"

namespace zephyra::device {

// An opaque picture of the bitmap's size and pixels; a null picture for a
// bitmap without pixels.
QImage ToImage(const images::DeviceBitmap& bitmap);

}  // namespace zephyra::device
