// The picture of the handset: the skin, the display placed on the display
// button, the blinking indicator of handsets that have one, and in edit
// mode the tracker of the selected button.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>

#include "device/phone_button.h"
#include "device/window/phone_display.h"

namespace zephyra::device {

class SkinWindow : public QWidget {
 public:
  // Size of the tracker's handles, in pixels.
  static constexpr int kHandleSize = 3;
  // The indicator: where it is drawn on the skin, its size, and how long
  // each of its two pictures shows.
  static constexpr QPoint kIndicatorAt{28, 94};
  static constexpr QSize kIndicatorSize{23, 18};
  static constexpr int kIndicatorOnMs = 150;
  static constexpr int kIndicatorOffMs = 1600;

  explicit SkinWindow(QWidget* parent = nullptr);

  // Replaces the skin (a null picture: no skin) and repaints.
  void SetSkin(QImage skin);
  QSize SkinSize() const { return skin_.size(); }
  const QImage& skin() const { return skin_; }

  PhoneDisplay& display() { return *display_; }
  const PhoneDisplay& display() const { return *display_; }

  // Hands the event to the display.
  void SendEvent(std::string_view name, bool single_press) { display_->PressKey(name, single_press); }
  // A deck was loaded: the display is shown on the first display button of
  // `buttons` and shows `engine`.
  void InstallEngine(std::unique_ptr<wml::BrowserContext> engine, const PhoneButtonList& buttons);
  // A load failed or the phone was emptied: the display loses its engine
  // and is hidden.
  void ReleaseEngine();
  // Puts the display on the first display button (hidden without one).
  void PlaceDisplay(const PhoneButtonList& buttons);

  // The indicator blinks (first period the long one) or stands still.
  void SetIndicator(bool blinking);
  bool indicator_runs() const { return indicator_.isActive(); }
  bool indicator_lit() const { return indicator_lit_; }

  // Edit mode: the tracker of the selected button (none: no tracker) and the
  // hatched outline of a drag under way.
  void SetTracker(std::optional<ButtonRect> selected, std::optional<ButtonRect> outline);

  // The handle of the tracker of `rect` at a point: 0 top-left, 1
  // top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom, 7
  // left, 8 inside; none outside.
  static std::optional<int> HandleAt(const ButtonRect& rect, QPoint point);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void IndicatorTick();
  void PaintTracker(QPainter& painter) const;

  QImage skin_;
  PhoneDisplay* display_;
  QTimer indicator_;
  bool indicator_lit_ = false;
  std::optional<ButtonRect> selected_;
  std::optional<ButtonRect> outline_;
};

}  // namespace zephyra::device
