/*
 * Renders a handset's skin into an opaque RGB32 image with one QPainter, drawing in layers so
 * later parts sit on top. The order is the body and face plate, then the bar phone's earpiece and
 * microphone, the model name above the display, the bezel and filled display, an optional
 * indicator window, the pen organiser's printed details, and finally each key in list order.
 * DrawKey picks one helper per key look, and most key helpers share FillRaised for the lit rounded
 * cap. All colours come from the handset's set as packed 0xRRGGBB values, and PaintPreview only
 * rescales a skin that is already painted.
 */
#include "tools/phones/skin_painter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace zephyra::phones {
namespace {

// The free faces that every machine with the program has; Qt falls back to
// any other when they are missing.
constexpr const char* kLabelFace = "DejaVu Sans";

// Splits a packed 0xRRGGBB value into its channels; bits above the low 24 are dropped, so
// 0x12345678 gives red 0x34, green 0x56 and blue 0x78.
QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

// Converts edge coordinates into Qt's origin-and-size form; a SkinRect with left 10 and right 30
// becomes width 20, and a reversed rect gives a negative size.
QRectF ToQt(const SkinRect& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The size is set in pixels rather than points, so labels keep the same size on the skin image
// regardless of screen resolution.
QFont LabelFont(int pixels, bool bold) {
  QFont font(kLabelFace);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// A rounded area lit from the top left.
void FillRaised(QPainter& p, const QRectF& area, qreal radius, const QColor& colour) {
  // The gradient runs top to bottom: lighter at the top edge, the plain colour halfway down,
  // darker at the bottom.
  QLinearGradient light(area.topLeft(), area.bottomLeft());
  light.setColorAt(0, colour.lighter(125));
  light.setColorAt(0.5, colour);
  light.setColorAt(1, colour.darker(135));
  p.setPen(QPen(colour.darker(180), 1));
  p.setBrush(light);
  // The half-pixel inset keeps the 1-pixel outline on pixel centres, so it stays crisp and inside
  // the area.
  p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DrawBody(QPainter& p, const Handset& phone) {
  // A 2-pixel margin on each side keeps the 2-pixel outline inside the image; bar phones get a
  // rounder outline (radius 38) than other shapes (18).
  const QRectF outline(2, 2, phone.width - 4, phone.height - 4);
  const qreal radius = phone.shape == BodyShape::kBar ? 38 : 18;
  // Horizontal shading brightens the left 15% and darkens the right 15%, so the sides look curved.
  QLinearGradient shade(outline.topLeft(), outline.topRight());
  const QColor body = Colour(phone.colours.body);
  shade.setColorAt(0, body.lighter(140));
  shade.setColorAt(0.15, body);
  shade.setColorAt(0.85, body);
  shade.setColorAt(1, body.darker(150));
  p.setPen(QPen(body.darker(220), 2));
  p.setBrush(shade);
  p.drawRoundedRect(outline, radius, radius);
  // The face plate that carries the keys.
  const QRectF face = outline.adjusted(9, 9, -9, -9);
  p.setPen(QPen(body.darker(160), 1));
  p.setBrush(Colour(phone.colours.face));
  // The face is inset 9 pixels and its radius shrinks by 8 to stay roughly concentric with the
  // outline, giving 10 for the non-bar shapes.
  p.drawRoundedRect(face, radius - 8, radius - 8);
}

// Earpiece slots above the display and microphone holes at the bottom.
void DrawSpeakerAndMicrophone(QPainter& p, const Handset& phone) {
  const qreal centre = phone.width / 2.0;
  p.setPen(Qt::NoPen);
  p.setBrush(Colour(phone.colours.body).darker(200));
  // Five slots 28 pixels wide and 4 pixels apart, centred horizontally; with i from -2 to 2 their
  // tops run from y 22 to y 38.
  for (int i = -2; i <= 2; ++i) p.drawRoundedRect(QRectF(centre - 14, 22 + i * 4 + 8, 28, 2), 1, 1);
  // Three holes 7 pixels apart, centred, 22 pixels above the bottom edge.
  for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(centre + i * 7, phone.height - 22), 1.6, 1.6);
}

void DrawBrand(QPainter& p, const Handset& phone, qreal top) {
  p.setFont(LabelFont(11, true));
  p.setPen(Colour(phone.colours.accent));
  // The 14-pixel band spans the full width, so the name is centred on the skin; the caller places
  // its top relative to the display.
  p.drawText(QRectF(0, top, phone.width, 14), Qt::AlignCenter, QString::fromUtf8(phone.model));
}

void DrawDisplay(QPainter& p, const Handset& phone, std::uint32_t display_colour) {
  const QRectF screen = ToQt(phone.display);
  // The bezel reaches 9 pixels beyond the display on each side, its diagonal gradient running from
  // grey at the top left to near black at the bottom right.
  const QRectF bezel = screen.adjusted(-9, -9, 9, 9);
  QLinearGradient glass(bezel.topLeft(), bezel.bottomRight());
  glass.setColorAt(0, QColor(70, 74, 80));
  glass.setColorAt(1, QColor(22, 24, 28));
  p.setPen(QPen(QColor(10, 10, 12), 1));
  p.setBrush(glass);
  p.drawRoundedRect(bezel, 8, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(Colour(display_colour));
  // A flat fill with no pen, so the lit area matches the display rect exactly.
  p.drawRect(screen);
  // A faint shadow along the top and left edge of the glass.
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), 2));
  p.drawRect(QRectF(screen.left(), screen.top(), 2, screen.height()));
}

QPolygonF Triangle(const QRectF& r, KeyLook look) {
  const QPointF c = r.center();
  // The size is 28% of the key's shorter side; the triangle's base lies 0.6 of it on one side of
  // the centre and its tip 0.8 on the other.
  const qreal s = std::min(r.width(), r.height()) * 0.28;
  switch (look) {
    case KeyLook::kArrowUp: return QPolygonF({c + QPointF(-s, s * 0.6), c + QPointF(s, s * 0.6), c + QPointF(0, -s * 0.8)});
    case KeyLook::kArrowDown: return QPolygonF({c + QPointF(-s, -s * 0.6), c + QPointF(s, -s * 0.6), c + QPointF(0, s * 0.8)});
    case KeyLook::kArrowLeft: return QPolygonF({c + QPointF(s * 0.6, -s), c + QPointF(s * 0.6, s), c + QPointF(-s * 0.8, 0)});
    // DrawKey sends only the four arrow looks here, so this branch draws the right-pointing arrow.
    default: return QPolygonF({c + QPointF(-s * 0.6, -s), c + QPointF(-s * 0.6, s), c + QPointF(s * 0.8, 0)});
  }
}

void DrawArrowKey(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  // A radius of half the shorter side turns the cap into a pill, or a circle on a square key.
  FillRaised(p, r, std::min(r.height(), r.width()) / 2, Colour(phone.colours.key));
  p.setPen(Qt::NoPen);
  p.setBrush(Colour(phone.colours.key_text));
  p.drawPolygon(Triangle(r, key.look));
}

void DrawSelectKey(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  // Unlike the other keys, the select key uses the accent colour, marked by a small dot at its
  // centre.
  FillRaised(p, r, r.height() / 2, Colour(phone.colours.accent));
  p.setPen(Qt::NoPen);
  p.setBrush(Colour(phone.colours.key_text));
  p.drawEllipse(r.center(), 2.5, 2.5);
}

// A ribbed wheel seen from the front, in a dark well.
void DrawRoller(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  p.setPen(QPen(QColor(0, 0, 0, 120), 1));
  p.setBrush(Colour(phone.colours.face).darker(170));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
  // The dark well fills the key's whole rect; the wheel is inset 4 pixels at the sides and 3 at
  // top and bottom.
  const QRectF wheel = r.adjusted(4, 3, -4, -3);
  // Dark at both sides and bright in the middle, so the wheel reads as a cylinder.
  QLinearGradient round(wheel.topLeft(), wheel.topRight());
  const QColor metal = Colour(phone.colours.key);
  round.setColorAt(0, metal.darker(170));
  round.setColorAt(0.5, metal.lighter(115));
  round.setColorAt(1, metal.darker(170));
  p.setPen(Qt::NoPen);
  p.setBrush(round);
  p.drawRoundedRect(wheel, 7, 7);
  p.setPen(QPen(metal.darker(210), 1));
  // Ribs every 4 pixels; bulge is 1 on the wheel's centre line and falls to 0 at its top and
  // bottom, pulling end ribs in by up to 2 pixels per side. On a 30-pixel wheel, a rib 7.5 pixels
  // above the centre has bulge 0.5 and is inset 1 extra pixel.
  for (qreal y = wheel.top() + 4; y < wheel.bottom() - 3; y += 4) {
    const qreal bulge = 1.0 - std::abs((y - wheel.center().y()) / (wheel.height() / 2));
    p.drawLine(QPointF(wheel.left() + 2 + (1 - bulge) * 2, y), QPointF(wheel.right() - 2 - (1 - bulge) * 2, y));
  }
}

void DrawSoftkey(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  FillRaised(p, r, r.height() / 2, Colour(phone.colours.key));
  p.setPen(Colour(phone.colours.key_text));
  // Without a label, a softkey shows a 16-by-2 bar at its centre instead of text.
  if (key.label.empty()) {
    p.setBrush(Colour(phone.colours.key_text));
    p.drawRoundedRect(QRectF(r.center().x() - 8, r.center().y() - 1, 16, 2), 1, 1);
  } else {
    p.setFont(LabelFont(9, true));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(key.label));
  }
}

void DrawDigitKey(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  FillRaised(p, r, 8, Colour(phone.colours.key));
  p.setPen(Colour(phone.colours.key_text));
  // Keys without letters get one larger centred label and return early.
  if (key.letters.empty()) {
    p.setFont(LabelFont(13, true));
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(key.label));
    return;
  }
  // Otherwise the key splits at 42% of its width: the digit is right-aligned left of the split,
  // the letters are smaller and left-aligned right of it. For a 50-pixel key at x 0, the split
  // falls at x 21.
  const qreal split = r.left() + r.width() * 0.42;
  p.setFont(LabelFont(12, true));
  p.drawText(QRectF(r.left() + 2, r.top(), split - r.left() - 2, r.height()), Qt::AlignRight | Qt::AlignVCenter,
             QString::fromUtf8(key.label));
  p.setFont(LabelFont(8, false));
  p.drawText(QRectF(split + 2, r.top(), r.right() - split - 3, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(key.letters));
}

void DrawKeyboardKey(QPainter& p, const Handset& phone, const SkinKey& key) {
  const QRectF r = ToQt(key.rect);
  FillRaised(p, r, 4, Colour(phone.colours.key));
  p.setPen(Colour(phone.colours.key_text));
  // The length is taken before UTF-8 decoding, so it counts bytes; labels over two bytes get the
  // smaller font so they fit.
  p.setFont(LabelFont(key.label.size() > 2 ? 9 : 12, true));
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(key.label));
}

void DrawKey(QPainter& p, const Handset& phone, const SkinKey& key) {
  // Each look has one drawing helper; a look outside these cases draws nothing.
  switch (key.look) {
    case KeyLook::kDigit: DrawDigitKey(p, phone, key); break;
    case KeyLook::kSoftkey: DrawSoftkey(p, phone, key); break;
    case KeyLook::kArrowUp:
    case KeyLook::kArrowDown:
    case KeyLook::kArrowLeft:
    case KeyLook::kArrowRight: DrawArrowKey(p, phone, key); break;
    case KeyLook::kSelect: DrawSelectKey(p, phone, key); break;
    case KeyLook::kRoller: DrawRoller(p, phone, key); break;
    case KeyLook::kKeyboard: DrawKeyboardKey(p, phone, key); break;
  }
}

// The dark window behind which the device window blinks its indicator.
void DrawIndicatorWindow(QPainter& p, const SkinRect& window) {
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(QColor(40, 12, 12));
  // The half-pixel inset keeps the black outline crisp, as in FillRaised.
  p.drawRoundedRect(ToQt(window).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// The pen organiser's printed area below the display: the writing field and
// four application buttons with the scroll rocker, which a pen device uses
// only through its display.
void DrawPenDetails(QPainter& p, const Handset& phone) {
  const QRectF screen = ToQt(phone.display);
  // The writing field starts 16 pixels below the display, spans its width and is 46 pixels tall.
  const QRectF field(screen.left(), screen.bottom() + 16, screen.width(), 46);
  p.setPen(QPen(Colour(phone.colours.key_text), 1));
  p.setBrush(Colour(phone.colours.face).lighter(115));
  p.drawRoundedRect(field, 4, 4);
  // The divider sits 14 pixels right of the field's centre, stopping 6 pixels short of the top and
  // bottom.
  p.drawLine(QPointF(field.center().x() + 14, field.top() + 6), QPointF(field.center().x() + 14, field.bottom() - 6));
  p.setFont(LabelFont(8, false));
  p.drawText(field.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("abc"));
  p.drawText(field.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("123"));
  // Button centres sit 34 pixels below the field; each gradient centre lies 6 pixels above its
  // button's centre, putting the highlight near the top.
  const qreal y = field.bottom() + 30;
  const QColor key = Colour(phone.colours.key);
  for (int i = 0; i < 4; ++i) {
    // Fixed positions 44 pixels apart, whatever the skin's width; the first button spans x 30 to
    // 54.
    const qreal x = 30 + i * 44;
    QRadialGradient dome(QPointF(x + 12, y - 2), 14);
    dome.setColorAt(0, key.lighter(130));
    dome.setColorAt(1, key.darker(140));
    p.setPen(QPen(key.darker(200), 1));
    p.setBrush(dome);
    p.drawEllipse(QPointF(x + 12, y + 4), 12, 12);
  }
}

}  // namespace

QImage PaintSkin(const Handset& phone, std::uint32_t display_colour) {
  // White is painted first, so only the 2-pixel margin and the corners outside the rounded body
  // stay white.
  QImage skin(phone.width, phone.height, QImage::Format_RGB32);
  skin.fill(Qt::white);
  QPainter p(&skin);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawBody(p, phone);
  // Only bar phones get earpiece and microphone holes, and their brand sits 30 pixels above the
  // display instead of 25.
  if (phone.shape == BodyShape::kBar) DrawSpeakerAndMicrophone(p, phone);
  DrawBrand(p, phone, phone.display.top - (phone.shape == BodyShape::kBar ? 30 : 25));
  DrawDisplay(p, phone, display_colour);
  if (phone.indicator) DrawIndicatorWindow(p, *phone.indicator);
  if (phone.shape == BodyShape::kPen) DrawPenDetails(p, phone);
  // Keys are drawn last and in list order, so they cover the face details, and a later key
  // overlaps an earlier one.
  for (const SkinKey& key : phone.keys) DrawKey(p, phone, key);
  // Ending the painter before returning releases its hold on the image.
  p.end();
  return skin;
}

QImage PaintPreview(const QImage& skin, int height) {
  // Smooth scaling keeps the aspect ratio; the conversion makes the result RGB32 whatever format
  // the scaling produced.
  return skin.scaledToHeight(height, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

}  // namespace zephyra::phones
