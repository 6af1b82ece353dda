/*
 * Gives every font the same metrics: the line height is the requested cell height, there is no
 * leading, and character codes run from 0 to 255.
 */
#include "engines/fixed_metrics_surface.h"

namespace zephyra::engines {

FontMetrics FixedFontMetrics(const FontRequest& font) {
  FontMetrics metrics;
  metrics.height = font.cell_height;
  metrics.external_leading = 0;
  metrics.first_char = 0;
  metrics.last_char = 255;
  return metrics;
}

FixedMetricsSurface::FixedMetricsSurface(int width, int height, int ppi_x, int ppi_y)
    : width_(width), height_(height), ppi_x_(ppi_x), ppi_y_(ppi_y) {}

}  // namespace zephyra::engines
