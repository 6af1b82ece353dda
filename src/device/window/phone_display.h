// The phone's display: a child of the skin placed on the display button. It
// owns the engine of the shown card and the off-screen picture the engine
// paints into, hands key events, pen clicks and timer ticks to the engine and
// shows the picture.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string_view>

#include "device/phone_button.h"
#include "engines/qt/qt_surface.h"
#include "wml/browser/browser_context.h"
#include "wml/browser/engine_host.h"

namespace zephyra::device {

class KeySoundSink;

class PhoneDisplay : public QWidget, public wml::TimerHost {
 public:
  // The display is painted at this many pixels per inch: one pixel is 15 twips.
  static constexpr int kPixelsPerInch = 96;

  explicit PhoneDisplay(QWidget* parent = nullptr);
  ~PhoneDisplay() override;

  // Where key sounds go (none: silent); the sink must outlive the display.
  void SetSounds(KeySoundSink* sounds) { sounds_ = sounds; }
  // Real fonts, or fixed metrics for pictures that are the same everywhere.
  void SetMetrics(engines::MetricsMode mode);

  // Plays the key's sound, then hands the event to the engine: none changes
  // nothing, another engine replaces the current one, and the display is
  // repainted.
  void PressKey(std::string_view name, bool single_press);
  // Pen input at a point in display pixels.
  void Click(QPoint point);
  // Whether the engine sets the cursor at a point in display pixels.
  bool SetsCursorAt(QPoint point) const;
  // Replaces the engine (the old one is destroyed) and runs the update cycle.
  void SetEngine(std::unique_ptr<wml::BrowserContext> engine);
  // Drops the engine; the display shows nothing more.
  void DropEngine();
  // Moves the display to a rectangle in skin pixels and makes the picture of
  // the new size, in which the engine paints again.
  void SetDisplayRect(const ButtonRect& rect);

  wml::BrowserContext* engine() const { return host_.engine(); }
  // The picture the engine painted last (white before any paint).
  const QImage& picture() const { return surface_->image(); }

  // The card timer of the engine, as a window timer of the display.
  bool WindowExists() const override { return true; }
  void StartTimer(int id, int interval_ms) override;
  void KillTimer(int id) override;
  // Whether a timer with the engine's identifier runs.
  bool TimerRuns(int id) const { return timers_.contains(id); }
  // What a tick of the timer `id` does: "Timer" to the engine when the id is
  // the engine's and the engine is not busy; false when it went nowhere.
  bool DeliverTimer(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  static wml::DisplayPoint ToDisplayPoint(QPoint point);
  void PaintEngine(wml::BrowserContext& engine);

  KeySoundSink* sounds_ = nullptr;
  engines::MetricsMode metrics_ = engines::MetricsMode::kFonts;
  std::unique_ptr<engines::QtSurface> surface_;
  std::map<int, int> timers_;  // engine timer id -> Qt timer id
  wml::EngineHost host_;
};

}  // namespace zephyra::device
