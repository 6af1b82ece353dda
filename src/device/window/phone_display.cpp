/*
 * Hosts the display engine in a widget: the EngineHost owns the engine and calls back PaintEngine,
 * which paints into the off-screen QtSurface and schedules a repaint, while engine timer ids map
 * onto Qt widget timers that timerEvent translates back.
 */
#include "device/window/phone_display.h"

#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

#include "device/window/key_sounds.h"

namespace zephyra::device {
namespace {
// A twip is 1/1440 inch, so at 96 pixels per inch a click at pixel (10, 4) reaches the engine as
// (150, 60).
constexpr int kTwipsPerPixel = 1440 / PhoneDisplay::kPixelsPerInch;
}

PhoneDisplay::PhoneDisplay(QWidget* parent)
    : QWidget(parent),
      surface_(std::make_unique<engines::QtSurface>(1, 1, metrics_, kPixelsPerInch, kPixelsPerInch)),
      host_([this](wml::BrowserContext& engine) { PaintEngine(engine); }, this) {
  // The picture is drawn over the whole widget, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse input reaches the phone through the device view underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The engine goes first: its destructor stops its timer on this display.
PhoneDisplay::~PhoneDisplay() { host_.Release(); }

void PhoneDisplay::SetMetrics(engines::MetricsMode mode) {
  metrics_ = mode;
  // Re-applying the current geometry rebuilds the surface with the new metrics and lets the engine
  // paint it again.
  SetDisplayRect({x(), y(), x() + width(), y() + height()});
}

void PhoneDisplay::PaintEngine(wml::BrowserContext& engine) {
  engine.Paint(*surface_);
  update();
}

void PhoneDisplay::PressKey(std::string_view name, bool single_press) {
  if (sounds_) {
    // The sound plays before the engine sees the event, so it is heard even when the engine
    // ignores the key.
    if (const auto sound = KeySoundFor(name, single_press)) sounds_->Play(*sound);
  }
  host_.HandleEvent(name);
}

wml::DisplayPoint PhoneDisplay::ToDisplayPoint(QPoint point) {
  return {point.x() * kTwipsPerPixel, point.y() * kTwipsPerPixel};
}

void PhoneDisplay::Click(QPoint point) { host_.HandleClick(ToDisplayPoint(point)); }

bool PhoneDisplay::SetsCursorAt(QPoint point) const { return host_.HandleSetCursor(ToDisplayPoint(point)); }

void PhoneDisplay::SetEngine(std::unique_ptr<wml::BrowserContext> engine) {
  host_.Release();
  host_.Install(std::move(engine));
}

void PhoneDisplay::DropEngine() {
  host_.Release();
  update();
}

void PhoneDisplay::SetDisplayRect(const ButtonRect& rect) {
  // An empty or inverted rectangle, such as left 20 and right 20, still gives a 1 by 1 widget and
  // surface.
  const int width = std::max(rect.right - rect.left, 1);
  const int height = std::max(rect.bottom - rect.top, 1);
  setGeometry(rect.left, rect.top, width, height);
  surface_ = std::make_unique<engines::QtSurface>(width, height, metrics_, kPixelsPerInch, kPixelsPerInch);
  if (host_.engine()) PaintEngine(*host_.engine());
  update();
}

void PhoneDisplay::StartTimer(int id, int interval_ms) {
  // Stopping an earlier Qt timer of the same id first keeps one Qt timer per engine id; intervals
  // below 1 ms become 1 ms.
  KillTimer(id);
  timers_[id] = startTimer(std::max(interval_ms, 1));
}

void PhoneDisplay::KillTimer(int id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  killTimer(found->second);
  timers_.erase(found);
}

bool PhoneDisplay::DeliverTimer(int id) { return host_.HandleTimer(id); }

void PhoneDisplay::timerEvent(QTimerEvent* event) {
  for (const auto& [id, qt_id] : timers_) {
    if (qt_id == event->timerId()) {
      DeliverTimer(id);
      return;
    }
  }
  // Qt timers the display did not start go to the base class.
  QWidget::timerEvent(event);
}

void PhoneDisplay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_->image());
}

}  // namespace zephyra::device
