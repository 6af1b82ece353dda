// The edit mode of the skin's buttons: select a button and move or resize
// it with the tracker's handles, draw a new button with a rubber band,
// delete the selected one, and keep or undo the edits on leaving.
#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

#include "device/phone_button.h"
#include "device/phone_definition.h"

namespace zephyra::device {

class SkinWindow;

class ButtonEditor {
 public:
  // A button must stay at least this many pixels wide and high.
  static constexpr int kMinButtonSide = 7;

  explicit ButtonEditor(SkinWindow& skin) : skin_(skin) {}

  // Starts editing: a saved list left from an earlier edit goes, the live
  // list is saved and the phone goes on with a copy of it.
  void Enter(PhoneDefinition& definition);
  // Leaves keeping the edits (the definition counts as modified) or putting
  // the saved list back.
  void Accept(PhoneDefinition& definition);
  void Undo(PhoneDefinition& definition);

  // A left press at a skin point: on a button (or a handle of the selected
  // one) it is selected and a tracker drag starts; on empty skin a rubber
  // band starts.
  void Press(PhoneDefinition& definition, QPoint point);
  // The mouse moved while the button is held; `skin` is the skin's size.
  void Move(const PhoneDefinition& definition, QPoint point, QSize skin);
  // Left button up: the drag's rectangle is kept.
  void Release(PhoneDefinition& definition);
  // Escape, a right press or the loss of the mouse: the drag is dropped.
  void Cancel();
  // A double click: the button at the point is selected (none: selection
  // cleared); returns it.
  PhoneButton* SelectAt(PhoneDefinition& definition, QPoint point);
  // Removes the selected button; false without one.
  bool DeleteSelected(PhoneDefinition& definition);

  bool dragging() const { return drag_ != Drag::kNone; }
  const PhoneButton* selected() const { return selected_; }
  PhoneButton* selected() { return selected_; }
  // The tracker handle under a skin point (see SkinWindow::HandleAt).
  std::optional<int> HandleUnder(QPoint point) const;

 private:
  enum class Drag { kNone, kTracker, kRubberBand };

  void Select(PhoneButton* button);
  void ShowTracker();

  SkinWindow& skin_;
  PhoneButton* selected_ = nullptr;
  Drag drag_ = Drag::kNone;
  int handle_ = 8;
  QPoint start_;
  ButtonRect original_;
  ButtonRect accepted_;
  bool band_taken_ = false;  // the rubber band has a rectangle
};

}  // namespace zephyra::device
