/*
 * Draws the handset in layers: the skin image, or the palette's base colour when it is null; then
 * the edit-mode tracker and hatched drag outline; then the indicator, but only while its timer
 * runs. A child PhoneDisplay stays hidden until InstallEngine shows it and places it on the
 * display button. The indicator is driven by a single-shot timer that each tick restarts with the
 * next picture's duration. The widget takes no mouse events, so clicks reach the widget beneath
 * it.
 */
#include "device/window/skin_window.h"

#include <QBitmap>
#include <QBrush>
#include <QPainter>
#include <QPalette>
#include <array>

namespace zephyra::device {
namespace {

// QRect's corner form includes its bottom-right point, so one is taken off right and bottom: left
// 10, right 20 gives columns 10 to 19, width 10.
QRect ToQRect(const ButtonRect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

// The centres of the eight handles, in handle order.
std::array<QPoint, 8> HandleCentres(const ButtonRect& r) {
  // Integer halves truncate: left 10 and right 21 give a middle of 15.
  const int mid_x = (r.left + r.right) / 2;
  const int mid_y = (r.top + r.bottom) / 2;
  // This order is the handle numbering HandleAt returns: corners clockwise from top-left, then the
  // middles of the top, right, bottom and left edges.
  return {QPoint(r.left, r.top),   QPoint(r.right, r.top),  QPoint(r.right, r.bottom), QPoint(r.left, r.bottom),
          QPoint(mid_x, r.top),    QPoint(r.right, mid_y),  QPoint(mid_x, r.bottom),   QPoint(r.left, mid_y)};
}

QRect HandleRect(QPoint centre) {
  // With kHandleSize 3, half is 1, so a handle centred at (15, 10) covers columns 14 to 16 and
  // rows 9 to 11.
  const int half = SkinWindow::kHandleSize / 2;
  return QRect(centre.x() - half, centre.y() - half, SkinWindow::kHandleSize, SkinWindow::kHandleSize);
}

// Diagonal hatching from an 8 x 8 one-bit pattern of the rows 0x11, 0x22,
// 0x44, 0x88, twice.
QBrush HatchBrush() {
  static const unsigned char kRows[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
  QImage pattern(8, 8, QImage::Format_Mono);
  pattern.setColorCount(2);
  pattern.setColor(0, qRgb(255, 255, 255));
  pattern.setColor(1, qRgb(0, 0, 0));
  for (int y = 0; y < 8; ++y) {
    // Bit 7 of a row byte is the leftmost pixel, and a set bit takes colour index 1, black.
    for (int x = 0; x < 8; ++x) pattern.setPixel(x, y, (kRows[y] >> (7 - x)) & 1);
  }
  return QBrush(pattern);
}

// The indicator's two pictures: a lit signal mark and the dark field.
void PaintIndicator(QPainter& painter, bool lit) {
  const QRect area(SkinWindow::kIndicatorAt, SkinWindow::kIndicatorSize);
  painter.fillRect(area, lit ? QColor(40, 200, 60) : QColor(30, 60, 35));
  // The dark picture is the plain field with no bars.
  if (!lit) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 255, 200));
  // Four bars 3 pixels wide, 5 apart, growing by 3: heights 4, 7, 10 and 13, all ending 2 pixels
  // above the area's bottom.
  for (int bar = 0; bar < 4; ++bar) {
    const int height = 4 + bar * 3;
    painter.drawRect(area.left() + 3 + bar * 5, area.bottom() - 2 - height, 3, height);
  }
}

}  // namespace

SkinWindow::SkinWindow(QWidget* parent) : QWidget(parent), display_(new PhoneDisplay(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  display_->hide();
  // Single shot, because each tick restarts the timer with the duration of the picture it has just
  // switched to.
  indicator_.setSingleShot(true);
  connect(&indicator_, &QTimer::timeout, this, [this] { IndicatorTick(); });
}

void SkinWindow::SetSkin(QImage skin) {
  skin_ = std::move(skin);
  update();
}

void SkinWindow::PlaceDisplay(const PhoneButtonList& buttons) {
  // With no display button the display is hidden; otherwise only its rectangle changes and its
  // visibility is left as it was.
  const PhoneButton* button = buttons.FindDisplay();
  if (!button) {
    display_->hide();
    return;
  }
  display_->SetDisplayRect(button->rect);
}

void SkinWindow::InstallEngine(std::unique_ptr<wml::BrowserContext> engine, const PhoneButtonList& buttons) {
  // The display is shown before PlaceDisplay, which may hide it again when there is no display
  // button; the old engine is dropped before the new one is set.
  display_->show();
  display_->DropEngine();
  PlaceDisplay(buttons);
  display_->SetEngine(std::move(engine));
}

void SkinWindow::ReleaseEngine() {
  display_->DropEngine();
  display_->hide();
}

// Blinking starts dark with the long off period, so the first lit picture appears after
// kIndicatorOffMs; stopping the timer makes paintEvent skip the indicator altogether.
void SkinWindow::SetIndicator(bool blinking) {
  indicator_lit_ = false;
  if (blinking) {
    indicator_.start(kIndicatorOffMs);
  } else {
    indicator_.stop();
  }
  update();
}

void SkinWindow::IndicatorTick() {
  // Each tick swaps the picture and times its stay: lit for 150 ms, then dark for 1600 ms, and so
  // on. Only the indicator's area is repainted.
  indicator_lit_ = !indicator_lit_;
  indicator_.start(indicator_lit_ ? kIndicatorOnMs : kIndicatorOffMs);
  update(QRect(kIndicatorAt, kIndicatorSize));
}

void SkinWindow::SetTracker(std::optional<ButtonRect> selected, std::optional<ButtonRect> outline) {
  selected_ = selected;
  outline_ = outline;
  update();
}

std::optional<int> SkinWindow::HandleAt(const ButtonRect& rect, QPoint point) {
  const auto centres = HandleCentres(rect);
  // Handles are tested before the body, so a point on a handle that also lies inside the rectangle
  // returns the handle; handles reach one pixel past the edges, so such points just outside still
  // count.
  for (int i = 0; i < 8; ++i) {
    if (HandleRect(centres[static_cast<std::size_t>(i)]).contains(point)) return i;
  }
  if (rect.Contains(point.x(), point.y())) return 8;
  return std::nullopt;
}

void SkinWindow::PaintTracker(QPainter& painter) const {
  if (selected_) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToQRect(*selected_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPoint centre : HandleCentres(*selected_)) painter.drawRect(HandleRect(centre));
  }
  if (outline_) {
    const QRect outer = ToQRect(*outline_);
    const QBrush hatch = HatchBrush();
    // The outline is four hatched strips one pixel thick, along the top, bottom, left and right
    // edges.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), hatch);
    painter.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), hatch);
    painter.fillRect(QRect(outer.left(), outer.top(), 1, outer.height()), hatch);
    painter.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), hatch);
  }
}

void SkinWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (skin_.isNull()) {
    painter.fillRect(rect(), palette().color(QPalette::Base));
  } else {
    painter.drawImage(0, 0, skin_);
  }
  // The tracker is painted over the skin, and the indicator is painted over both.
  PaintTracker(painter);
  if (indicator_.isActive()) PaintIndicator(painter, indicator_lit_);
}

}  // namespace zephyra::device
