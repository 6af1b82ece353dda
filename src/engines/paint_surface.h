// The drawing interface of the display engines. Engines paint in twips
// (1/1440 inch) on an off-screen surface whose size is the phone's display;
// the surface maps twips to its pixels with its pixels per inch. Colours are
// 0x00BBGGRR values. Texts are Windows-1252.
//
// Two surfaces implement it: the Qt surface, which paints real fonts into an
// image, and the fixed-metrics surface, on which every character is exactly
// 100 twips wide, so that layouts can be tested without fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zephyra::images {
struct MonoBitmap;
}

namespace zephyra::engines {

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>(red & 0xFF) | static_cast<Colour>(green & 0xFF) << 8 |
         static_cast<Colour>(blue & 0xFF) << 16;
}
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

// A rectangle in twips; right and bottom lie just outside it.
struct TwipRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// A font as the engines ask for it.
struct FontRequest {
  std::string face = "Arial";
  int cell_height = 0;  // character cell height in twips (positive)
  int weight = 400;     // 400 normal, 700 bold, 900 heavy
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// What the engines learn of the selected font.
struct FontMetrics {
  int height = 0;            // ascent plus descent, in twips
  int external_leading = 0;  // extra space between lines the font asks for
  int first_char = 32;       // the character codes the font covers
  int last_char = 255;
};

class PaintSurface {
 public:
  virtual ~PaintSurface() = default;

  // The display in twips: (0, 0) to its width and height.
  virtual TwipRect DisplayRect() const = 0;
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;

  virtual void FillRect(const TwipRect& rect, Colour colour) = 0;

  // Selects the font for measuring and for the text drawn after it.
  virtual void SelectFont(const FontRequest& font) = 0;
  virtual FontMetrics Metrics() const = 0;
  // The advance of one character of the selected font (extent less overhang).
  virtual int CharWidth(std::uint8_t c) const = 0;

  // Draws text with its cell's top-left corner at (x, y), opaque: the cell
  // is filled with the background colour first.
  virtual void DrawText(int x, int y, std::string_view text, Colour text_colour, Colour background) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2, Colour colour) = 0;
  // Inverts every pixel in the rectangle.
  virtual void InvertRect(const TwipRect& rect) = 0;
  // Draws the picture stretched to the rectangle: bit 1 as white, 0 as black.
  virtual void DrawBitmap(const images::MonoBitmap& bitmap, const TwipRect& dest) = 0;
  virtual void DrawRectangle(const TwipRect& rect, Colour pen, Colour fill) = 0;
  virtual void DrawEllipse(const TwipRect& rect, Colour pen, Colour fill) = 0;
  // Limits the drawing to the rectangle until ClearClip.
  virtual void SetClip(const TwipRect& rect) = 0;
  virtual void ClearClip() = 0;
};

}  // namespace zephyra::engines
