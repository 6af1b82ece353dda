// The drawing surface that paints the engines' twips into an image with Qt:
// the off-screen display of a phone, written out as a PNG picture.
//
// Twips become pixels by the pixels per inch: a pixel column i spans the
// twips from i * 1440 / ppi to (i + 1) * 1440 / ppi, and a rectangle covers
// exactly the pixels whose centres lie inside it (left and top edges
// included, right and bottom excluded), so rectangles that meet in twips
// meet in pixels, without gap or overlap.
//
// Two kinds of metrics:
// - kFonts: real fonts. The Windows faces the handsets name resolve to the
//   free fonts made to the same character widths ("Arial" and "MS Sans
//   Serif" to Liberation Sans, "Courier New" to Liberation Mono, "Verdana" to
//   DejaVu Sans); any other face goes to fontconfig as it is named. Text is
//   drawn without anti-aliasing, as on a phone's display.
// - kFixed: the metrics of the fixed-metrics surface (every character 100
//   twips wide, the line height the cell height), each character drawn as a
//   filled cell, so that layouts can be compared by eye on any machine.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/result.h"
#include "engines/paint_surface.h"

class QPainter;

namespace zephyra::engines {

enum class MetricsMode { kFonts, kFixed };

// The Qt font for a requested font at `ppi_y` pixels per inch: the face
// resolved as above, weight, slant and underline as asked, hinted and without
// anti-aliasing, and the whole-pixel size whose character cell (ascent plus
// descent) comes nearest to the requested cell height in pixels (rounded to
// a whole pixel, at least 1 and at most 4096); between two sizes equally
// near, the smaller. A pixel size sets the em, which is smaller than the cell
// (Liberation Sans at 10 pixels has a cell of 11). Needs a QGuiApplication
// (EnsureGuiApplication).
QFont QtFontFor(const FontRequest& font, int ppi_y);

class QtSurface : public PaintSurface {
 public:
  // A display of width_px x height_px pixels, painted at ppi_x/ppi_y pixels
  // per inch: one pixel is 1440 / ppi twips, and the display rectangle is
  // (0, 0) to (1440 * width_px / ppi_x, 1440 * height_px / ppi_y) twips. The
  // display starts white. Makes sure a QGuiApplication exists.
  QtSurface(int width_px, int height_px, MetricsMode mode, int ppi_x = 96, int ppi_y = 96);
  ~QtSurface() override;
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  TwipRect DisplayRect() const override;
  int PixelsPerInchX() const override { return ppi_x_; }
  int PixelsPerInchY() const override { return ppi_y_; }

  void FillRect(const TwipRect& rect, Colour colour) override;
  // Until a font is selected, the default FontRequest is in use. A cell
  // height below one pixel gets the font of a one-pixel cell.
  void SelectFont(const FontRequest& font) override;
  FontMetrics Metrics() const override;
  int CharWidth(std::uint8_t c) const override;
  // The cell is as wide as the sum of the characters' widths and as high as
  // the font's ascent plus descent; an underline runs under the whole text.
  void DrawText(int x, int y, std::string_view text, Colour text_colour, Colour background) override;
  // One pixel wide. A horizontal or vertical line leaves out its end point.
  void DrawLine(int x1, int y1, int x2, int y2, Colour colour) override;
  void InvertRect(const TwipRect& rect) override;
  // Nearest neighbour: each display pixel takes the picture pixel under its
  // centre. A picture whose bits are fewer than its size needs draws nothing.
  void DrawBitmap(const images::MonoBitmap& bitmap, const TwipRect& dest) override;
  // A one-pixel border in the pen colour inside the rectangle, the inside in
  // the fill colour.
  void DrawRectangle(const TwipRect& rect, Colour pen, Colour fill) override;
  void DrawEllipse(const TwipRect& rect, Colour pen, Colour fill) override;
  void SetClip(const TwipRect& rect) override;
  void ClearClip() override;

  MetricsMode mode() const { return mode_; }
  const QImage& image() const { return image_; }

  // The pixels a twip rectangle covers (possibly empty).
  QRect PixelRect(const TwipRect& rect) const;

  // Writes the display as a PNG picture of its pixel size, safely (a failed
  // write leaves an existing file as it was); the reason says why not.
  Status SavePng(const std::string& path) const;

 private:
  // A selected real font with everything drawing and measuring need.
  struct LoadedFont {
    QFont font;
    QRawFont raw;
    int ascent = 0;  // pixels
    int height = 0;  // ascent plus descent, pixels
    int leading = 0;
    int underline_offset = 0;  // below the baseline
    int underline_width = 1;
    std::array<int, 256> advance{};  // pixels, per Windows-1252 byte
    std::array<std::uint32_t, 256> glyph{};
  };
  using FontKey = std::tuple<std::string, int, int, bool, bool>;

  const LoadedFont& CurrentFont() const;
  LoadedFont LoadFont(const FontRequest& request) const;
  // Runs `paint` with a painter on the image, clipped as set; not at all
  // when the clip is empty.
  template <typename Paint>
  void Draw(Paint&& paint);
  void DrawFixedText(int x, int y, std::string_view text, Colour text_colour, Colour background);
  void DrawFontText(int x, int y, std::string_view text, Colour text_colour, Colour background);

  MetricsMode mode_;
  int ppi_x_;
  int ppi_y_;
  QImage image_;
  std::optional<QRect> clip_;
  FontRequest font_;
  // Loaded real fonts by request, so that selecting a font again is cheap.
  mutable std::map<FontKey, LoadedFont> fonts_;
  mutable const LoadedFont* current_ = nullptr;  // in fonts_, loaded at first use
};

// Writes a picture as a PNG file, safely as QtSurface::SavePng does.
Status SavePngFile(const QImage& image, const std::string& path);

// While it lives, Qt's notes about the machine (no XDG_RUNTIME_DIR on a
// machine without a desktop session, no sound server, say) are dropped: a
// tool that paints into an image has no use for them while it makes its
// application, nor a phone that finds no sound output. Errors still pass to
// the handler before.
class QtNotesDropped {
 public:
  QtNotesDropped();
  ~QtNotesDropped();
  QtNotesDropped(const QtNotesDropped&) = delete;
  QtNotesDropped& operator=(const QtNotesDropped&) = delete;
};

// Makes sure a QGuiApplication exists before anything paints text: creates
// one, kept for the life of the process, on the "offscreen" platform when
// QT_QPA_PLATFORM does not name another, so that no display is needed. An
// application that exists already is used as it is.
void EnsureGuiApplication();

}  // namespace zephyra::engines
