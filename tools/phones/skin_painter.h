// Draws a handset's skin: body, screen bezel with the lit display, keys with
// their labels, the roller, and the small details of a 2001 handset. Needs a
// QGuiApplication (for the fonts of the labels).
#pragma once

#include <QImage>

#include "tools/phones/handsets.h"

namespace zephyra::phones {

// The skin at its full size; `display_colour` (0xRRGGBB) fills the display.
QImage PaintSkin(const Handset& phone, std::uint32_t display_colour);

// The preview of the choose-phone list: the skin scaled to `height` pixels.
QImage PaintPreview(const QImage& skin, int height);

}  // namespace zephyra::phones
