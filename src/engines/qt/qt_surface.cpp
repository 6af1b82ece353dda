#include "engines/qt/qt_surface.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/cp1252.h"
#include "base/file_io.h"
#include "base/text_case.h"
#include "engines/fixed_metrics_surface.h"
#include "images/mono_bitmap.h"

namespace zephyra::engines {
namespace {

constexpr int kTwipsPerInch = 1440;

// The free fonts Debian ships in place of the Windows faces the handsets
// name. Liberation Sans and Liberation Mono are made to the character widths
// of Arial and Courier New. MS Sans Serif, the Windows dialog face, is a
// sans serif of Arial's narrow proportions, so it takes Liberation Sans too,
// not the wide DejaVu Sans, which stands in for Verdana, a face of the same
// wide build.
struct FaceSubstitute {
  std::string_view face;
  const char* family;
};
constexpr std::array<FaceSubstitute, 4> kFaceSubstitutes = {{
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
}};

// The families to ask Qt for, best first: the substitute, then the face as
// named (found where the Windows font itself is installed and the
// substitute is not).
QStringList FamiliesFor(std::string_view face) {
  const QString named = QString::fromUtf8(Cp1252ToUtf8(face));
  for (const FaceSubstitute& substitute : kFaceSubstitutes) {
    if (EqualsIgnoringCase(face, substitute.face)) return {QString::fromLatin1(substitute.family), named};
  }
  return {named};
}

// The Unicode character of every Windows-1252 byte.
const std::array<QChar, 256>& UnicodeOfBytes() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> chars{};
    for (int byte = 0; byte < 256; ++byte) {
      const QString text = QString::fromUtf8(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
      chars[static_cast<std::size_t>(byte)] = text.isEmpty() ? QChar() : text.front();
    }
    return chars;
  }();
  return table;
}

// The first pixel whose centre lies at or after `twips`:
// ceil((twips * ppi - 720) / 1440), kept within int.
int TwipsToPixel(int twips, int ppi) {
  const long long scaled = static_cast<long long>(twips) * ppi - kTwipsPerInch / 2;
  long long pixel = scaled / kTwipsPerInch;
  if (scaled % kTwipsPerInch > 0) ++pixel;  // division truncates towards zero
  return static_cast<int>(std::clamp<long long>(pixel, std::numeric_limits<int>::min() / 2,
                                                std::numeric_limits<int>::max() / 2));
}

// Pixels as whole twips, rounded down, kept within int.
int PixelsToTwipsDown(int pixels, int ppi) {
  return static_cast<int>(std::min<long long>(static_cast<long long>(pixels) * kTwipsPerInch / ppi,
                                              std::numeric_limits<int>::max()));
}

// Pixels as twips, to the nearest twip.
int PixelsToTwips(int pixels, int ppi) {
  return static_cast<int>((static_cast<long long>(pixels) * kTwipsPerInch + ppi / 2) / ppi);
}

QColor ToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

bool IsBlank(std::uint8_t c) { return c == ' ' || c == 0xA0; }

int CellHeightPixels(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.ascent() + metrics.descent();
}

}  // namespace

QFont QtFontFor(const FontRequest& request, int ppi_y) {
  QFont font;
  font.setFamilies(FamiliesFor(request.face));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  font.setWeight(request.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::min(request.weight, 1000)));
  font.setItalic(request.italic);
  font.setUnderline(request.underline);

  // A pixel size is the em of the font, smaller than its cell: find the
  // whole-pixel size whose cell comes nearest to the cell asked for. The
  // cell grows with the size, so the search walks down from the cell height
  // (always at least the size that fits) and then up while the cell still
  // fits.
  const long long scaled = static_cast<long long>(std::max(request.cell_height, 0)) * ppi_y;
  const int target = static_cast<int>(std::clamp<long long>((scaled + kTwipsPerInch / 2) / kTwipsPerInch, 1, 4096));
  auto cell_at = [&font](int size) {
    font.setPixelSize(size);
    return CellHeightPixels(font);
  };
  int size = target;
  int cell = cell_at(size);
  while (size > 1 && cell > target) cell = cell_at(--size);
  while (size < 2 * target + 8) {
    const int next = cell_at(size + 1);
    if (next > target) {
      // Between a cell that fits and one that is too high, the nearer.
      if (cell < target && next - target < target - cell) ++size;
      break;
    }
    ++size;
    cell = next;
  }
  font.setPixelSize(size);
  return font;
}

QtSurface::QtSurface(int width_px, int height_px, MetricsMode mode, int ppi_x, int ppi_y)
    : mode_(mode),
      ppi_x_(std::max(ppi_x, 1)),
      ppi_y_(std::max(ppi_y, 1)),
      image_(std::max(width_px, 0), std::max(height_px, 0), QImage::Format_RGB32) {
  EnsureGuiApplication();
  image_.fill(Qt::white);
}

QtSurface::~QtSurface() = default;

TwipRect QtSurface::DisplayRect() const {
  return {0, 0, PixelsToTwipsDown(image_.width(), ppi_x_), PixelsToTwipsDown(image_.height(), ppi_y_)};
}

QRect QtSurface::PixelRect(const TwipRect& rect) const {
  const int left = TwipsToPixel(rect.left, ppi_x_);
  const int top = TwipsToPixel(rect.top, ppi_y_);
  const int right = TwipsToPixel(rect.right, ppi_x_);
  const int bottom = TwipsToPixel(rect.bottom, ppi_y_);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

template <typename Paint>
void QtSurface::Draw(Paint&& paint) {
  if (image_.isNull() || (clip_ && clip_->isEmpty())) return;
  QPainter painter(&image_);
  if (clip_) painter.setClipRect(*clip_);
  std::forward<Paint>(paint)(painter);
}

void QtSurface::FillRect(const TwipRect& rect, Colour colour) {
  const QRect pixels = PixelRect(rect);
  if (pixels.isEmpty()) return;
  Draw([&](QPainter& painter) { painter.fillRect(pixels, ToQColor(colour)); });
}

void QtSurface::SelectFont(const FontRequest& font) {
  if (current_ != nullptr && font == font_) return;
  font_ = font;
  current_ = nullptr;
}

QtSurface::LoadedFont QtSurface::LoadFont(const FontRequest& request) const {
  LoadedFont loaded;
  loaded.font = QtFontFor(request, ppi_y_);
  loaded.raw = QRawFont::fromFont(loaded.font);
  const QFontMetrics metrics(loaded.font);
  loaded.ascent = metrics.ascent();
  loaded.height = metrics.ascent() + metrics.descent();
  loaded.leading = std::max(metrics.leading(), 0);
  loaded.underline_offset = metrics.underlinePos();
  loaded.underline_width = std::max(metrics.lineWidth(), 1);
  const std::array<QChar, 256>& chars = UnicodeOfBytes();
  for (std::size_t byte = 0; byte < chars.size(); ++byte) {
    loaded.advance[byte] = metrics.horizontalAdvance(chars[byte]);
    int count = 1;
    quint32 glyph = 0;
    if (loaded.raw.glyphIndexesForChars(&chars[byte], 1, &glyph, &count) && count == 1) loaded.glyph[byte] = glyph;
  }
  return loaded;
}

const QtSurface::LoadedFont& QtSurface::CurrentFont() const {
  if (current_ == nullptr) {
    FontKey key{font_.face, font_.cell_height, font_.weight, font_.italic, font_.underline};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(std::move(key), LoadFont(font_)).first;
    current_ = &found->second;
  }
  return *current_;
}

FontMetrics QtSurface::Metrics() const {
  if (mode_ == MetricsMode::kFixed) return FixedFontMetrics(font_);
  const LoadedFont& font = CurrentFont();
  FontMetrics metrics;
  metrics.height = PixelsToTwips(font.height, ppi_y_);
  metrics.external_leading = PixelsToTwips(font.leading, ppi_y_);
  metrics.first_char = 0;
  metrics.last_char = 255;
  return metrics;
}

int QtSurface::CharWidth(std::uint8_t c) const {
  if (mode_ == MetricsMode::kFixed) return kFixedCharWidth;
  return PixelsToTwips(CurrentFont().advance[c], ppi_x_);
}

void QtSurface::DrawText(int x, int y, std::string_view text, Colour text_colour, Colour background) {
  if (text.empty()) return;
  if (mode_ == MetricsMode::kFixed) {
    DrawFixedText(x, y, text, text_colour, background);
  } else {
    DrawFontText(x, y, text, text_colour, background);
  }
}

void QtSurface::DrawFixedText(int x, int y, std::string_view text, Colour text_colour, Colour background) {
  const int height = FixedFontMetrics(font_).height;
  const long long right = static_cast<long long>(x) + static_cast<long long>(text.size()) * kFixedCharWidth;
  const TwipRect cell{x, y, static_cast<int>(std::min<long long>(right, std::numeric_limits<int>::max())),
                      y + height};
  const QRect cell_pixels = PixelRect(cell);
  if (cell_pixels.isEmpty()) return;
  Draw([&](QPainter& painter) {
    painter.fillRect(cell_pixels, ToQColor(background));
    const QColor ink = ToQColor(text_colour);
    int left = x;
    for (char c : text) {
      // Characters past the display's right edge cannot show.
      if (TwipsToPixel(left, ppi_x_) >= image_.width()) break;
      const int next = left + kFixedCharWidth;
      if (!IsBlank(static_cast<std::uint8_t>(c))) {
        QRect glyph = PixelRect({left, y, next, y + height});
        // Inset by a pixel on every side where the cell is large enough,
        // so that neighbouring characters stay apart.
        if (glyph.width() > 2) glyph.adjust(1, 0, -1, 0);
        if (glyph.height() > 2) glyph.adjust(0, 1, 0, -1);
        painter.fillRect(glyph, ink);
      }
      left = next;
    }
    // The underline takes the cell's bottom row, which the inset leaves free.
    if (font_.underline) painter.fillRect(cell_pixels.left(), cell_pixels.bottom(), cell_pixels.width(), 1, ink);
  });
}

void QtSurface::DrawFontText(int x, int y, std::string_view text, Colour text_colour, Colour background) {
  const LoadedFont& font = CurrentFont();
  const int left = TwipsToPixel(x, ppi_x_);
  const int top = TwipsToPixel(y, ppi_y_);
  const int baseline = top + font.ascent;

  // Each glyph stands where the sum of the widths before it puts it, the
  // widths the engines measured, so what is drawn is what was laid out.
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(text.size()));
  positions.reserve(static_cast<qsizetype>(text.size()));
  int pen = left;
  for (char c : text) {
    // Characters past the display's right edge cannot show.
    if (pen >= image_.width()) break;
    const auto byte = static_cast<std::uint8_t>(c);
    glyphs.push_back(font.glyph[byte]);
    positions.push_back(QPointF(pen, baseline));
    pen += font.advance[byte];
  }
  const int width = pen - left;

  Draw([&](QPainter& painter) {
    const QColor ink = ToQColor(text_colour);
    painter.fillRect(QRect(left, top, width, font.height), ToQColor(background));
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(ink);
    painter.drawGlyphRun(QPointF(0, 0), run);
    if (font_.underline) {
      painter.fillRect(QRect(left, baseline + font.underline_offset, width, font.underline_width), ink);
    }
  });
}

void QtSurface::DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
  const int px1 = TwipsToPixel(x1, ppi_x_);
  const int py1 = TwipsToPixel(y1, ppi_y_);
  const int px2 = TwipsToPixel(x2, ppi_x_);
  const int py2 = TwipsToPixel(y2, ppi_y_);
  if (px1 == px2 && py1 == py2) return;
  const QColor ink = ToQColor(colour);
  Draw([&](QPainter& painter) {
    if (py1 == py2) {
      // From the first point up to, not including, the last.
      const int from = px1 < px2 ? px1 : px2 + 1;
      painter.fillRect(QRect(from, py1, std::abs(px2 - px1), 1), ink);
    } else if (px1 == px2) {
      const int from = py1 < py2 ? py1 : py2 + 1;
      painter.fillRect(QRect(px1, from, 1, std::abs(py2 - py1)), ink);
    } else {
      painter.setPen(QPen(ink, 0));
      painter.drawLine(px1, py1, px2, py2);
    }
  });
}

void QtSurface::InvertRect(const TwipRect& rect) {
  const QRect pixels = PixelRect(rect);
  if (pixels.isEmpty()) return;
  Draw([&](QPainter& painter) {
    // White minus each channel: the pixel's inverse.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(pixels, Qt::white);
  });
}

void QtSurface::DrawBitmap(const images::MonoBitmap& bitmap, const TwipRect& dest) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  const std::size_t needed = images::MonoBitmap::RowBytes(bitmap.width) * static_cast<std::size_t>(bitmap.height);
  if (bitmap.bits.size() < needed) return;
  const QRect target = PixelRect(dest);
  // Only the part that can show is made, however large the rectangle.
  QRect visible = target.intersected(image_.rect());
  if (clip_) visible = visible.intersected(*clip_);
  if (visible.isEmpty()) return;

  QImage part(visible.size(), QImage::Format_RGB32);
  const long long target_width = target.width();
  const long long target_height = target.height();
  for (int row = 0; row < visible.height(); ++row) {
    const long long dy = visible.top() + row - target.top();
    const int source_y = static_cast<int>((2 * dy + 1) * bitmap.height / (2 * target_height));
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
    for (int column = 0; column < visible.width(); ++column) {
      const long long dx = visible.left() + column - target.left();
      const int source_x = static_cast<int>((2 * dx + 1) * bitmap.width / (2 * target_width));
      line[column] = bitmap.Pixel(source_x, source_y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
  Draw([&](QPainter& painter) { painter.drawImage(visible.topLeft(), part); });
}

void QtSurface::DrawRectangle(const TwipRect& rect, Colour pen, Colour fill) {
  const QRect pixels = PixelRect(rect);
  if (pixels.isEmpty()) return;
  Draw([&](QPainter& painter) {
    painter.fillRect(pixels, ToQColor(pen));
    const QRect inside = pixels.adjusted(1, 1, -1, -1);
    if (!inside.isEmpty()) painter.fillRect(inside, ToQColor(fill));
  });
}

void QtSurface::DrawEllipse(const TwipRect& rect, Colour pen, Colour fill) {
  const QRect pixels = PixelRect(rect);
  if (pixels.isEmpty()) return;
  Draw([&](QPainter& painter) {
    painter.setPen(QPen(ToQColor(pen), 0));
    painter.setBrush(ToQColor(fill));
    // An aliased outline covers one pixel more than the rectangle's size.
    painter.drawEllipse(QRect(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1));
  });
}

void QtSurface::SetClip(const TwipRect& rect) { clip_ = PixelRect(rect); }

void QtSurface::ClearClip() { clip_.reset(); }

Status SavePngFile(const QImage& image, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    return Error("the picture could not be encoded as PNG");
  }
  return WriteFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

Status QtSurface::SavePng(const std::string& path) const { return SavePngFile(image_, path); }

}  // namespace zephyra::engines
