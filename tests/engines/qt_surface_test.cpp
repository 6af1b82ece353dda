/*
 * Tests QtSurface, which paints into an in-memory image using twip coordinates. A pixel belongs to
 * a twip rectangle when its centre lies inside it, and the tests check how fills, lines,
 * inversion, rectangles, ellipses and monochrome bitmaps land under that rule, including the clip.
 * They also cover the two metrics modes: fixed mode draws each character as a filled cell with the
 * fixed metrics surface's sizes, and fonts mode resolves real faces through QtFontFor and measures
 * them in whole pixels. Pixel, BoundsOf, CountOf and ChangedBetween read the image back as 24-bit
 * RGB, so expectations can be stated as rectangles and counts. SavePng results are checked through
 * the returned Status.
 */
#include "engines/qt/qt_surface.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engines/fixed_metrics_surface.h"
#include "images/mono_bitmap.h"
#include "support/temp_folder.h"

namespace zephyra::engines {
namespace {

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// The alpha byte is masked off so that comparisons see only red, green and blue.
QRgb Pixel(const QtSurface& surface, int x, int y) { return surface.image().pixel(x, y) & 0xFFFFFF; }
// Colour holds red in the low byte, green in the next and blue in the third. This converts it to
// Qt's QRgb with the same masking as Pixel.
QRgb AsRgb(Colour colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF; }

// The smallest rectangle holding every pixel of `colour` (empty when none).
QRect BoundsOf(const QtSurface& surface, Colour colour) {
  // Uniting an empty QRect with a one-pixel rectangle yields that pixel, so the first match starts
  // the bounds.
  QRect bounds;
  const QImage& image = surface.image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Pixel(surface, x, y) == AsRgb(colour)) bounds = bounds.united(QRect(x, y, 1, 1));
    }
  }
  return bounds;
}

// QRect's right and bottom are inclusive, hence the <= bounds.
int CountOf(const QtSurface& surface, Colour colour, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += Pixel(surface, x, y) == AsRgb(colour) ? 1 : 0;
  }
  return count;
}

// The pixels that differ between two images of the same size.
QRect ChangedBetween(const QImage& before, const QImage& after) {
  // Only before's size is walked, so both images must be the same size.
  QRect changed;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed = changed.united(QRect(x, y, 1, 1));
    }
  }
  return changed;
}

FontRequest Font(const std::string& face, int cell_height, int weight = 400, bool italic = false,
                 bool underline = false) {
  FontRequest font;
  font.face = face;
  font.cell_height = cell_height;
  font.weight = weight;
  font.italic = italic;
  font.underline = underline;
  return font;
}

// The test name of a case of a table.
template <typename Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& param) {
  // Gives each parameterised case its name field as its gtest name, so names must use only
  // letters, digits and underscores.
  return param.param.name;
}

// ---- Twips and pixels

struct MappingCase {
  const char* name;
  TwipRect rect;
  int ppi_x;
  int ppi_y;
  QRect pixels;
};

class TwipMappingTest : public ::testing::TestWithParam<MappingCase> {};

// A pixel is 1440 / ppi twips: 15 at 96, 12 at 120 and 20 at 72. FillRect must change exactly the
// part of the mapped rectangle that lies on the 160 x 120 image.
TEST_P(TwipMappingTest, RectangleCoversThePixelsWhoseCentresLieInside) {
  const MappingCase& c = GetParam();
  QtSurface surface(160, 120, MetricsMode::kFixed, c.ppi_x, c.ppi_y);
  EXPECT_EQ(surface.PixelRect(c.rect), c.pixels);
  surface.FillRect(c.rect, kBlack);
  const QRect visible = c.pixels.intersected(surface.image().rect());
  EXPECT_EQ(BoundsOf(surface, kBlack), visible);
  EXPECT_EQ(CountOf(surface, kBlack, surface.image().rect()), visible.width() * visible.height());
}

// In one_pixel, centre 22.5 lies in [15, 30) and centre 37.5 in [30, 45). In twelve_twips_a_pixel,
// x centres 18 and 30 lie in [12, 36) and y centres 30 and 50 in [20, 60). In
// reaches_left_of_display, centres -7.5 and 7.5 give pixels -1 and 0, but only pixel 0 is filled.
// A reversed rectangle maps to an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwipMappingTest,
    ::testing::Values(
        // The default display: 1440 x 975 twips at 96 pixels per inch.
        MappingCase{"default_display", {0, 0, 1440, 975}, 96, 96, QRect(0, 0, 96, 65)},
        MappingCase{"one_pixel", {15, 30, 30, 45}, 96, 96, QRect(1, 2, 1, 1)},
        // Pixel 0 has its centre at 7.5 twips: [7, 8) holds it, [8, 22) holds none.
        MappingCase{"centre_inside", {7, 7, 8, 8}, 96, 96, QRect(0, 0, 1, 1)},
        MappingCase{"between_centres", {8, 8, 22, 22}, 96, 96, QRect()},
        MappingCase{"other_resolutions", {0, 0, 1440, 1440}, 120, 72, QRect(0, 0, 120, 72)},
        MappingCase{"twelve_twips_a_pixel", {12, 20, 36, 60}, 120, 72, QRect(1, 1, 2, 2)},
        // At 120 and 72 pixels per inch centres fall on whole twips: a centre
        // on the left or top edge is inside, on the right or bottom outside.
        MappingCase{"centre_on_the_edge", {6, 10, 18, 30}, 120, 72, QRect(0, 0, 1, 1)},
        MappingCase{"reaches_left_of_display", {-15, -15, 15, 15}, 96, 96, QRect(-1, -1, 2, 2)},
        MappingCase{"reversed", {30, 30, 15, 15}, 96, 96, QRect()}),
    NameOf<MappingCase>);

TEST(QtSurfaceTest, DisplayRectIsThePixelSizeInTwips) {
  // The twip size is pixels times twips per pixel: 96 × 15 = 1440 and 65 × 15 = 975, while 100 ×
  // 12 = 1200 and 50 × 20 = 1000.
  EXPECT_EQ(QtSurface(96, 65, MetricsMode::kFixed).DisplayRect(), (TwipRect{0, 0, 1440, 975}));
  EXPECT_EQ(QtSurface(100, 50, MetricsMode::kFixed, 120, 72).DisplayRect(), (TwipRect{0, 0, 1200, 1000}));
}

TEST(QtSurfaceTest, FreshDisplayIsWhite) {
  const QtSurface surface(96, 65, MetricsMode::kFonts);
  EXPECT_EQ(surface.image().size(), QSize(96, 65));
  EXPECT_EQ(CountOf(surface, kWhite, surface.image().rect()), 96 * 65);
}

// Each pixel centre is either below 500 or not, so the two fills can neither overlap nor leave a
// gap. At 96 ppi pixel 33's centre is 502.5, so red ends at 32 and blue starts at 33. The counts
// also prove both fills are solid over the same rows.
TEST(QtSurfaceTest, RectanglesThatMeetInTwipsMeetInPixels) {
  // 500 twips fall inside pixel 33 at 96 pixels per inch, 1000 inside pixel 66.
  for (int ppi : {72, 96, 120}) {
    QtSurface surface(160, 20, MetricsMode::kFixed, ppi, ppi);
    surface.FillRect({0, 0, 500, 200}, kRed);
    surface.FillRect({500, 0, 1000, 200}, kBlue);
    const QRect red = BoundsOf(surface, kRed);
    const QRect blue = BoundsOf(surface, kBlue);
    EXPECT_EQ(red.right() + 1, blue.left()) << ppi;
    EXPECT_EQ(CountOf(surface, kRed, red) + CountOf(surface, kBlue, blue), red.united(blue).width() * red.height())
        << ppi;
  }
}

// Rgb(10, 20, 30) must read back as red 10, green 20 and blue 30.
TEST(QtSurfaceTest, ColoursAreBlueGreenRedValues) {
  QtSurface surface(10, 10, MetricsMode::kFixed);
  surface.FillRect({0, 0, 150, 150}, Rgb(10, 20, 30));
  const QColor colour = surface.image().pixelColor(3, 3);
  EXPECT_EQ(colour.red(), 10);
  EXPECT_EQ(colour.green(), 20);
  EXPECT_EQ(colour.blue(), 30);
}

// ---- Lines, inversion, rectangles, ellipses

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  QRect pixels;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Each end maps to the pixel holding it, and the end pixel is left out. So 15 to 75 covers pixels
// 1 to 4, while 75 to 15 covers 5 down to 2. A line from a point to itself draws nothing.
TEST_P(LineTest, StraightLineLeavesOutItsEndPoint) {
  const LineCase& c = GetParam();
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.DrawLine(c.x1, c.y1, c.x2, c.y2, kRed);
  EXPECT_EQ(BoundsOf(surface, kRed), c.pixels);
  EXPECT_EQ(CountOf(surface, kRed, surface.image().rect()), c.pixels.width() * c.pixels.height());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(
        // 75 twips lie between the centres of rows 4 (67.5) and 5 (82.5).
        LineCase{"across_the_display", 0, 75, 1440, 75, QRect(0, 5, 96, 1)},
        LineCase{"rightwards", 15, 75, 75, 75, QRect(1, 5, 4, 1)},
        LineCase{"leftwards", 75, 75, 15, 75, QRect(2, 5, 4, 1)},
        LineCase{"downwards", 30, 0, 30, 150, QRect(2, 0, 1, 10)},
        LineCase{"upwards", 30, 150, 30, 0, QRect(2, 1, 1, 10)},
        LineCase{"a_point", 30, 30, 30, 30, QRect()}),
    NameOf<LineCase>);

TEST(QtSurfaceTest, DiagonalLineJoinsItsPoints) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  // The end at 300 twips maps to pixel 20, which is left out; bounds allow 20 in case the diagonal
  // rounds onto it.
  surface.DrawLine(0, 0, 300, 300, kRed);
  const QRect bounds = BoundsOf(surface, kRed);
  EXPECT_EQ(bounds.topLeft(), QPoint(0, 0));
  EXPECT_GE(bounds.right(), 19);
  EXPECT_LE(bounds.right(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Pixel(surface, i, i), AsRgb(kRed)) << i;
}

TEST(QtSurfaceTest, InvertingTurnsEveryPixelIntoItsInverse) {
  QtSurface surface(96, 65, MetricsMode::kFonts);
  surface.FillRect({0, 0, 1440, 975}, Rgb(10, 200, 30));
  surface.SelectFont(Font("Arial", 162));
  // The text is drawn first so the inverted area holds several colours, not one fill.
  surface.DrawText(30, 30, "Hallo Welt", kRed, kBlue);
  const QImage before = surface.image().copy();

  const TwipRect rect{150, 150, 900, 600};
  surface.InvertRect(rect);
  const QRect inverted = surface.PixelRect(rect);
  // Only pixels inside the mapped rectangle change, each to the bitwise complement of its RGB. A
  // second inversion restores the image exactly.
  EXPECT_EQ(ChangedBetween(before, surface.image()), inverted);
  for (int y = inverted.top(); y <= inverted.bottom(); ++y) {
    for (int x = inverted.left(); x <= inverted.right(); ++x) {
      ASSERT_EQ(Pixel(surface, x, y), ~before.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
  }
  surface.InvertRect(rect);
  EXPECT_EQ(surface.image(), before);
}

TEST(QtSurfaceTest, RectangleHasAOnePixelBorderInsideIt) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  // The outline is drawn inside the rectangle, not centred on its edge. A 10 × 10 ring of 100 − 64
  // = 36 red pixels surrounds an 8 × 8 blue interior.
  surface.DrawRectangle({150, 150, 300, 300}, kRed, kBlue);  // pixels 10 to 19
  EXPECT_EQ(BoundsOf(surface, kRed), QRect(10, 10, 10, 10));
  EXPECT_EQ(CountOf(surface, kRed, QRect(10, 10, 10, 10)), 36);
  EXPECT_EQ(BoundsOf(surface, kBlue), QRect(11, 11, 8, 8));
  EXPECT_EQ(CountOf(surface, kBlue, QRect(11, 11, 8, 8)), 64);
}

TEST(QtSurfaceTest, EllipseFillsItsRectangleAndNoMore) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  // Nothing outside pixels 10 to 39 by 10 to 29 changes. The corners lie outside the ellipse,
  // while the centre and the middle of the left edge are fill and outline.
  surface.DrawEllipse({150, 150, 600, 450}, kRed, kBlue);  // pixels 10 to 39, 10 to 29
  QRect touched;
  for (int y = 0; y < 65; ++y) {
    for (int x = 0; x < 96; ++x) {
      if (Pixel(surface, x, y) != AsRgb(kWhite)) touched = touched.united(QRect(x, y, 1, 1));
    }
  }
  EXPECT_EQ(touched, QRect(10, 10, 30, 20));
  EXPECT_EQ(Pixel(surface, 25, 20), AsRgb(kBlue));
  EXPECT_EQ(Pixel(surface, 10, 10), AsRgb(kWhite));  // the corners stay
  EXPECT_EQ(Pixel(surface, 39, 29), AsRgb(kWhite));
  EXPECT_EQ(Pixel(surface, 10, 20), AsRgb(kRed));  // the outline at the left edge
}

// ---- Clipping: every operation stays inside the clip

struct ClipCase {
  const char* name;
  std::function<void(QtSurface&)> draw;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

// Every operation runs in both metrics modes, and a 240-twip font is selected so that text has a
// size. The clip covers pixels 20 to 59 by 10 to 39, and the operation must change something but
// only inside it.
TEST_P(ClipTest, DrawingStaysInsideTheClip) {
  for (MetricsMode mode : {MetricsMode::kFonts, MetricsMode::kFixed}) {
    QtSurface surface(96, 65, mode);
    surface.FillRect({0, 0, 1440, 975}, Rgb(0, 128, 0));
    surface.SelectFont(Font("Arial", 240));
    const TwipRect clip{300, 150, 900, 600};
    surface.SetClip(clip);
    const QImage before = surface.image().copy();
    GetParam().draw(surface);
    const QRect changed = ChangedBetween(before, surface.image());
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(surface.PixelRect(clip).contains(changed)) << changed.x() << "," << changed.y() << " "
                                                           << changed.width() << "x" << changed.height();

    // An empty clip lets nothing through; without a clip all is drawn.
    surface.SetClip({500, 500, 500, 900});
    const QImage clipped = surface.image().copy();
    GetParam().draw(surface);
    EXPECT_EQ(surface.image(), clipped);
    surface.ClearClip();
    GetParam().draw(surface);
    EXPECT_FALSE(surface.PixelRect(clip).contains(ChangedBetween(clipped, surface.image())));
  }
}

// Bits go most significant first within each row, and rows are padded to RowBytes. A bit is set
// where x + y is even, and set bits are drawn white.
images::MonoBitmap Checkerboard(int size) {
  images::MonoBitmap bitmap;
  bitmap.width = size;
  bitmap.height = size;
  bitmap.bits.assign(images::MonoBitmap::RowBytes(size) * static_cast<std::size_t>(size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if ((x + y) % 2 == 0) bitmap.bits[y * images::MonoBitmap::RowBytes(size) + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return bitmap;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ClipTest,
    ::testing::Values(
        ClipCase{"fill", [](QtSurface& s) { s.FillRect({0, 0, 1440, 975}, kRed); }},
        ClipCase{"text", [](QtSurface& s) { s.DrawText(0, 150, "MMMMMMMMMMMMMMMMMMMM", kRed, kBlue); }},
        ClipCase{"line", [](QtSurface& s) { s.DrawLine(0, 300, 1440, 300, kRed); }},
        ClipCase{"diagonal", [](QtSurface& s) { s.DrawLine(0, 0, 1440, 975, kRed); }},
        ClipCase{"invert", [](QtSurface& s) { s.InvertRect({0, 0, 1440, 975}); }},
        ClipCase{"bitmap", [](QtSurface& s) { s.DrawBitmap(Checkerboard(8), {0, 0, 1440, 975}); }},
        ClipCase{"rectangle", [](QtSurface& s) { s.DrawRectangle({0, 0, 1440, 975}, kRed, kBlue); }},
        ClipCase{"ellipse", [](QtSurface& s) { s.DrawEllipse({0, 0, 1440, 975}, kRed, kBlue); }}),
    NameOf<ClipCase>);

// ---- Monochrome pictures

TEST(QtSurfaceTest, BitmapIsStretchedPixelByPixel) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.FillRect({0, 0, 1440, 975}, kRed);
  // Each source pixel becomes a 2 × 2 block: set bits white, clear bits black, and the red around
  // them stays.
  surface.DrawBitmap(Checkerboard(2), {15, 15, 75, 75});  // 2 x 2 onto pixels 1 to 4
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
      const bool white = ((x - 1) / 2 + (y - 1) / 2) % 2 == 0;
      const Colour expected = !inside ? kRed : white ? kWhite : kBlack;
      EXPECT_EQ(Pixel(surface, x, y), AsRgb(expected)) << x << "," << y;
    }
  }
}

TEST(QtSurfaceTest, BitmapPixelTakesThePicturePixelUnderItsCentre) {
  // A row "white black white" stretched to 7 pixels and shrunk to 2.
  images::MonoBitmap row;
  row.width = 3;
  row.height = 1;
  row.bits = {0b10100000, 0};
  QtSurface surface(96, 65, MetricsMode::kFixed);
  // Seven pixels each take the source column under their centre, floor((i + 0.5) × 3 / 7). That
  // gives 0, 0, 1, 1, 1, 2, 2, which is white, white, black, black, black, white, white.
  surface.DrawBitmap(row, {0, 0, 105, 15});
  const std::vector<Colour> wide = {kWhite, kWhite, kBlack, kBlack, kBlack, kWhite, kWhite};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(Pixel(surface, x, 0), AsRgb(wide[x])) << x;

  surface.DrawBitmap(row, {0, 15, 30, 30});
  EXPECT_EQ(Pixel(surface, 0, 1), AsRgb(kWhite));  // centre 0.75 of 3: pixel 0
  EXPECT_EQ(Pixel(surface, 1, 1), AsRgb(kWhite));  // centre 2.25: pixel 2
}

TEST(QtSurfaceTest, BitmapWithTooFewBitsDrawsNothing) {
  // Removing the last byte leaves fewer bits than RowBytes × height. Both this bitmap and the
  // empty default one leave the image untouched.
  images::MonoBitmap broken = Checkerboard(16);
  broken.bits.pop_back();
  QtSurface surface(96, 65, MetricsMode::kFixed);
  const QImage before = surface.image().copy();
  surface.DrawBitmap(broken, {0, 0, 1440, 975});
  surface.DrawBitmap(images::MonoBitmap{}, {0, 0, 1440, 975});
  EXPECT_EQ(surface.image(), before);
}

TEST(QtSurfaceTest, HugeBitmapRectangleMakesOnlyTheVisiblePart) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.DrawBitmap(Checkerboard(2), {-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000});
  // Pixel (0, 0) lies just below and right of the middle: the lower right square, white.
  EXPECT_EQ(Pixel(surface, 0, 0), AsRgb(kWhite));
  // The opposite corner pixel's centre (1432.5, 967.5) also lies in the lower right square, so it
  // is white too.
  EXPECT_EQ(Pixel(surface, 95, 64), AsRgb(kWhite));
}

// ---- Fixed metrics

TEST(QtSurfaceFixedTest, MetricsAreThoseOfTheFixedMetricsSurface) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  // Fixed mode ignores face, weight and style. The height always equals the requested cell with no
  // external leading, and all 256 characters get kFixedCharWidth.
  for (const FontRequest& font : {Font("Arial", 162), Font("Arial", 216, 900, true, true), Font("Courier New", 121),
                                  Font("Nonexistent Face", 129, 700)}) {
    surface.SelectFont(font);
    const FontMetrics metrics = surface.Metrics();
    const FontMetrics fixed = FixedFontMetrics(font);
    EXPECT_EQ(metrics.height, fixed.height);
    EXPECT_EQ(metrics.height, font.cell_height);
    EXPECT_EQ(metrics.external_leading, 0);
    EXPECT_EQ(metrics.first_char, fixed.first_char);
    EXPECT_EQ(metrics.last_char, fixed.last_char);
    for (int c = 0; c < 256; ++c) ASSERT_EQ(surface.CharWidth(static_cast<std::uint8_t>(c)), kFixedCharWidth) << c;
  }
}

TEST(QtSurfaceFixedTest, EachCharacterIsAFilledCellAndABlankOnlyBackground) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.SelectFont(Font("Arial", 162));
  // Cells of 100 twips (the card paint test puts "cd" at 200 after "ab") cover 7, 6 and 7 pixels
  // by the centre rule. Each glyph block is inset by one pixel (5 × 9 = 45), the blank shows only
  // background, and blue fills the other 220 − 90 pixels.
  surface.DrawText(0, 0, "A B", kRed, kBlue);
  // Cells at 96 pixels per inch: "A" pixels 0-6, " " 7-12, "B" 13-19; rows 0-10.
  EXPECT_EQ(BoundsOf(surface, kRed).united(BoundsOf(surface, kBlue)), QRect(0, 0, 20, 11));
  EXPECT_EQ(BoundsOf(surface, kRed), QRect(1, 1, 18, 9));
  EXPECT_EQ(CountOf(surface, kRed, QRect(1, 1, 5, 9)), 45);     // "A" inset by a pixel
  EXPECT_EQ(CountOf(surface, kRed, QRect(7, 0, 6, 11)), 0);     // the blank
  EXPECT_EQ(CountOf(surface, kRed, QRect(14, 1, 5, 9)), 45);    // "B"
  EXPECT_EQ(CountOf(surface, kBlue, QRect(0, 0, 20, 11)), 220 - 90);
}

TEST(QtSurfaceFixedTest, UnderlineTakesTheCellsBottomRow) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.SelectFont(Font("Arial", 162, 400, false, true));
  surface.DrawText(150, 150, "ab", kRed, kBlue);  // pixels 10 to 23, rows 10 to 20
  // The underline fills the cells' bottom row edge to edge, 13 pixels from pixel 10. Red therefore
  // starts at the cells' left edge but only one row below their top.
  EXPECT_EQ(BoundsOf(surface, kRed), QRect(10, 11, 13, 10));
  EXPECT_EQ(CountOf(surface, kRed, QRect(10, 20, 13, 1)), 13);
}

TEST(QtSurfaceFixedTest, TextPastTheRightEdgeIsCut) {
  QtSurface surface(96, 65, MetricsMode::kFixed);
  surface.SelectFont(Font("Arial", 162));
  // The text starts at 1300 twips, in pixel 87 (centre 1312.5), and even 100000 characters stop at
  // the right edge at pixel 95.
  surface.DrawText(1300, 0, std::string(100000, 'x'), kRed, kBlue);
  EXPECT_EQ(BoundsOf(surface, kRed).united(BoundsOf(surface, kBlue)), QRect(87, 0, 9, 11));
}

// ---- Real fonts

struct FaceCase {
  const char* face;
  const char* family;
};

class FaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, WindowsFaceResolvesToItsFreeFont) {
  QtSurface surface(96, 65, MetricsMode::kFonts);  // makes the application
  // The lower-case face shows the mapping ignores case. QFontInfo reports the family actually
  // matched, so each expected family must be installed.
  const QFont font = QtFontFor(Font(GetParam().face, 162), 96);
  EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(GetParam().family));
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest,
                         ::testing::Values(FaceCase{"Arial", "Liberation Sans"},
                                           FaceCase{"arial", "Liberation Sans"},
                                           FaceCase{"Courier New", "Liberation Mono"},
                                           FaceCase{"MS Sans Serif", "Liberation Sans"},
                                           FaceCase{"Verdana", "DejaVu Sans"}));

TEST(QtSurfaceFontTest, StyleReachesTheFont) {
  QtSurface surface(96, 65, MetricsMode::kFonts);
  EXPECT_FALSE(QFontInfo(QtFontFor(Font("Arial", 162), 96)).bold());
  // Weights 700 and 900 both come out bold, while the default 400 does not.
  EXPECT_TRUE(QFontInfo(QtFontFor(Font("Arial", 162, 700), 96)).bold());
  EXPECT_TRUE(QFontInfo(QtFontFor(Font("Arial", 162, 900), 96)).bold());
  EXPECT_TRUE(QFontInfo(QtFontFor(Font("Arial", 162, 400, true), 96)).italic());
  EXPECT_TRUE(QtFontFor(Font("Arial", 162, 400, false, true), 96).underline());
}

TEST(QtSurfaceFontTest, CellHeightIsTheFontsAscentPlusDescent) {
  // The cells of the reference handset's fonts at 96 and 120 pixels per inch.
  for (int ppi : {96, 120}) {
    QtSurface surface(96, 65, MetricsMode::kFonts, ppi, ppi);
    const int pixel = 1440 / ppi;
    for (const char* face : {"Arial", "Courier New", "Verdana"}) {
      for (int cell : {121, 129, 162, 216, 240, 480}) {
        surface.SelectFont(Font(face, cell));
        const int height = surface.Metrics().height;
        // The height is a whole number of pixels in twips (15 at 96 ppi, 12 at 120) and at most
        // 1.5 pixels from the requested cell. It equals the Qt font's ascent plus descent at that
        // resolution.
        EXPECT_EQ(height % pixel, 0) << face << " " << cell;
        EXPECT_LE(std::abs(height - cell), pixel + pixel / 2) << face << " " << cell << " at " << ppi;
        const QFontMetrics metrics(QtFontFor(Font(face, cell), ppi));
        EXPECT_EQ(height, (metrics.ascent() + metrics.descent()) * pixel);
      }
    }
  }
}

TEST(QtSurfaceFontTest, WidthsAreTheAdvancesOfTheWindows1252Characters) {
  QtSurface surface(96, 65, MetricsMode::kFonts);
  surface.SelectFont(Font("Arial", 162));
  for (int c = 0x21; c < 0x7F; ++c) EXPECT_GT(surface.CharWidth(static_cast<std::uint8_t>(c)), 0) << c;
  EXPECT_GT(surface.CharWidth('W'), surface.CharWidth('i'));
  // Widths are pixel advances times 15 twips at 96 ppi, so each is a multiple of 15.
  EXPECT_EQ(surface.CharWidth('W') % 15, 0);

  // 0x80 is the euro sign and 0xE4 "ä", not Latin-1 controls.
  const QFontMetrics metrics(QtFontFor(Font("Arial", 162), 96));
  // Bytes above 0x7F are read as Windows-1252, so 0x80 is measured as U+20AC and 0xE4 as U+00E4.
  EXPECT_EQ(surface.CharWidth(0x80), metrics.horizontalAdvance(QChar(0x20AC)) * 15);
  EXPECT_GT(surface.CharWidth(0x80), 0);
  EXPECT_EQ(surface.CharWidth(0xE4), metrics.horizontalAdvance(QChar(0xE4)) * 15);

  // Bold is no narrower, a monospaced face has one width.
  const int plain_w = surface.CharWidth('W');
  surface.SelectFont(Font("Arial", 162, 700));
  EXPECT_GE(surface.CharWidth('W'), plain_w);
  surface.SelectFont(Font("Courier New", 162));
  // A monospaced face must give every printable ASCII character the width of 'm'.
  for (int c = 0x21; c < 0x7F; ++c) EXPECT_EQ(surface.CharWidth(static_cast<std::uint8_t>(c)), surface.CharWidth('m'));
}

TEST(QtSurfaceFontTest, OpaqueTextFillsItsCellAndNothingElse) {
  for (bool underline : {false, true}) {
    QtSurface surface(200, 60, MetricsMode::kFonts);
    surface.SelectFont(Font("Arial", 240, 400, false, underline));
    const std::string text = "Wg\x80";
    surface.DrawText(150, 150, text, kRed, kBlue);
    int width = 0;
    for (char c : text) width += surface.CharWidth(static_cast<std::uint8_t>(c));
    // The cell spans the sum of the measured widths by the font height, mapped to pixels.
    const QRect cell = surface.PixelRect({150, 150, 150 + width, 150 + surface.Metrics().height});

    // Only the text colour and the background, no blended pixels, and
    // only inside the cell.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) {
        const QRgb pixel = Pixel(surface, x, y);
        if (!cell.contains(x, y)) {
          ASSERT_EQ(pixel, AsRgb(kWhite)) << x << "," << y;
        } else {
          // The text is drawn without blending, so every cell pixel is either the text colour or
          // the background.
          ASSERT_TRUE(pixel == AsRgb(kRed) || pixel == AsRgb(kBlue)) << x << "," << y;
          (pixel == AsRgb(kRed) ? red : blue) += 1;
        }
      }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, red);
    EXPECT_EQ(BoundsOf(surface, kBlue).united(BoundsOf(surface, kRed)), cell);
    if (underline) {
      // The underline runs under the whole text, below the baseline.
      bool full_row = false;
      // The lower half of the cell must hold at least one row that is red across the whole width.
      for (int y = cell.top() + cell.height() / 2; y <= cell.bottom(); ++y) {
        full_row = full_row || CountOf(surface, kRed, QRect(cell.left(), y, cell.width(), 1)) == cell.width();
      }
      EXPECT_TRUE(full_row);
    }
  }
}

TEST(QtSurfaceFontTest, TextStandsWhereItsMeasuredWidthsPutIt) {
  // Drawn at once, the text's ink is the ink of its characters each drawn
  // alone where the measured widths put it: no kerning, no ligatures, no
  // positions of Qt's own, so what the engines lay out is what shows.
  const std::string text = "AVAWAY Tofu fi \x80 \xE4j";
  for (const char* face : {"Arial", "Verdana", "Courier New"}) {
    for (const FontRequest& font : {Font(face, 240), Font(face, 240, 900, true)}) {
      QtSurface whole(300, 40, MetricsMode::kFonts);
      whole.SelectFont(font);
      whole.DrawText(30, 15, text, kBlack, kWhite);

      // A fresh surface is white in either mode, so this copy is a blank image of the same size
      // for composing into.
      QImage composed = QtSurface(300, 40, MetricsMode::kFixed).image().copy();
      int x = 30;
      for (char c : text) {
        QtSurface alone(300, 40, MetricsMode::kFonts);
        alone.SelectFont(font);
        alone.DrawText(x, 15, std::string(1, c), kBlack, kWhite);
        for (int py = 0; py < 40; ++py) {
          for (int px = 0; px < 300; ++px) {
            if (Pixel(alone, px, py) == AsRgb(kBlack)) composed.setPixel(px, py, qRgb(0, 0, 0));
          }
        }
        // The next character starts where the whole-text surface's measured width puts it.
        x += whole.CharWidth(static_cast<std::uint8_t>(c));
      }
      EXPECT_EQ(whole.image(), composed) << face << " " << font.weight;
    }
  }
}

TEST(QtSurfaceFontTest, SelectingAgainKeepsTheMetrics) {
  QtSurface surface(96, 65, MetricsMode::kFonts);
  surface.SelectFont(Font("Arial", 162));
  const int width = surface.CharWidth('W');
  const int height = surface.Metrics().height;
  // A larger bold request must raise the height. Selecting the first request again must bring back
  // its exact metrics.
  surface.SelectFont(Font("Arial", 216, 700));
  EXPECT_GT(surface.Metrics().height, height);
  surface.SelectFont(Font("Arial", 162));
  EXPECT_EQ(surface.CharWidth('W'), width);
  EXPECT_EQ(surface.Metrics().height, height);
}

// ---- PNG files

TEST(QtSurfaceTest, SavePngWritesThePictureAtItsPixelSize) {
  testing_support::TempFolder folder("qt-surface");
  QtSurface surface(96, 65, MetricsMode::kFonts);
  surface.FillRect({150, 150, 450, 300}, Rgb(1, 2, 3));
  surface.SelectFont(Font("Arial", 162));
  surface.DrawText(0, 600, "Zephyra", kBlack, kWhite);
  const std::string path = (folder.path() / "display.png").string();
  // The written PNG must reload at 96 × 65 and, converted to RGB32, equal the surface's image.
  ASSERT_TRUE(surface.SavePng(path).ok());

  QImage read;
  ASSERT_TRUE(read.load(QString::fromStdString(path), "PNG"));
  EXPECT_EQ(read.size(), QSize(96, 65));
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), surface.image());
}

TEST(QtSurfaceTest, EmptyDisplayDrawsNothingAndSavesNothing) {
  testing_support::TempFolder folder("qt-surface");
  for (MetricsMode mode : {MetricsMode::kFonts, MetricsMode::kFixed}) {
    // A 0 × 0 surface accepts every drawing call without effect and still measures characters. Its
    // SavePng fails and leaves no file.
    QtSurface surface(0, 0, mode);
    EXPECT_EQ(surface.DisplayRect(), (TwipRect{0, 0, 0, 0}));
    surface.FillRect({0, 0, 1440, 975}, kRed);
    surface.SelectFont(Font("Arial", 162));
    surface.DrawText(0, 0, "text", kRed, kBlue);
    surface.DrawBitmap(Checkerboard(4), {0, 0, 1440, 975});
    surface.InvertRect({0, 0, 1440, 975});
    EXPECT_GT(surface.CharWidth('W'), 0);
    const Status saved = surface.SavePng((folder.path() / "empty.png").string());
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "empty.png"));
  }
}

TEST(QtSurfaceTest, SavePngSaysWhyItCannotWrite) {
  testing_support::TempFolder folder("qt-surface");
  const QtSurface surface(96, 65, MetricsMode::kFixed);
  // Saving into a missing folder fails with a reason and does not create the folder. Saving onto a
  // folder's own path fails too.
  const Status missing_folder = surface.SavePng((folder.path() / "missing" / "display.png").string());
  ASSERT_FALSE(missing_folder.ok());
  EXPECT_FALSE(missing_folder.reason().empty());
  EXPECT_FALSE(surface.SavePng(folder.path().string()).ok());  // a folder
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

}  // namespace
}  // namespace zephyra::engines
