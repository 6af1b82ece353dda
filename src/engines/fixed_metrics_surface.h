// A drawing surface with fixed metrics and no pixels: every character of
// every font is exactly 100 twips wide and a font's line height is its cell
// height. Layouts made on it are the same on every machine, whatever fonts
// are installed; tests and the text dump of the command line use it.
#pragma once

#include "engines/paint_surface.h"

namespace zephyra::engines {

inline constexpr int kFixedCharWidth = 100;

// The metrics every fixed-metrics surface gives for a font.
FontMetrics FixedFontMetrics(const FontRequest& font);

class FixedMetricsSurface : public PaintSurface {
 public:
  // A display of `width` x `height` twips at the given pixels per inch.
  FixedMetricsSurface(int width, int height, int ppi_x = 96, int ppi_y = 96);

  TwipRect DisplayRect() const override { return {0, 0, width_, height_}; }
  int PixelsPerInchX() const override { return ppi_x_; }
  int PixelsPerInchY() const override { return ppi_y_; }
  void FillRect(const TwipRect&, Colour) override {}
  void SelectFont(const FontRequest& font) override { font_ = font; }
  FontMetrics Metrics() const override { return FixedFontMetrics(font_); }
  int CharWidth(std::uint8_t) const override { return kFixedCharWidth; }
  void DrawText(int, int, std::string_view, Colour, Colour) override {}
  void DrawLine(int, int, int, int, Colour) override {}
  void InvertRect(const TwipRect&) override {}
  void DrawBitmap(const images::MonoBitmap&, const TwipRect&) override {}
  void DrawRectangle(const TwipRect&, Colour, Colour) override {}
  void DrawEllipse(const TwipRect&, Colour, Colour) override {}
  void SetClip(const TwipRect&) override {}
  void ClearClip() override {}

 private:
  int width_;
  int height_;
  int ppi_x_;
  int ppi_y_;
  FontRequest font_;
};

}  // namespace zephyra::engines
