/*
 * Runs the edit mode for the skin's buttons on the definition's live button list, while
 * saved_buttons holds the copy that Undo puts back. A press starts either a tracker drag, which
 * moves the chosen sides of the selected button by the offset from the press point, or a rubber
 * band, which draws a new rectangle. A move keeps a rectangle only if each side is at least
 * kMinButtonSide and it overlaps no other button; the release writes or adds the last rectangle
 * that was kept. Every change ends in ShowTracker, which passes the selected and outline
 * rectangles to the SkinWindow.
 */
#include "device/window/button_editor.h"

#include <algorithm>

#include "device/window/skin_window.h"

namespace zephyra::device {
namespace {

// Which sides each handle moves: left, top, right, bottom.
struct Sides {
  bool left, top, right, bottom;
};
// Rows are the handle numbers 0 to 8: the four corners clockwise from top-left, then the top,
// right, bottom and left sides, and finally 8, which moves the whole rectangle.
constexpr Sides kHandleSides[9] = {
    {true, true, false, false},  {false, true, true, false}, {false, false, true, true},
    {true, false, false, true},  {false, true, false, false}, {false, false, true, false},
    {false, false, false, true}, {true, false, false, false}, {true, true, true, true},
};

ButtonRect Moved(const ButtonRect& rect, int handle, QPoint offset) {
  // handle must be in 0..8 to index the table.
  const Sides sides = kHandleSides[handle];
  ButtonRect moved = rect;
  // For example, handle 5 with offset (4,-3) moves only the right edge, by 4.
  if (sides.left) moved.left += offset.x();
  if (sides.right) moved.right += offset.x();
  if (sides.top) moved.top += offset.y();
  if (sides.bottom) moved.bottom += offset.y();
  return moved;
}

bool InsideSkin(QPoint point, QSize skin) {
  return point.x() >= 0 && point.y() >= 0 && point.x() < skin.width() && point.y() < skin.height();
}

bool LargeEnough(const ButtonRect& rect) {
  return rect.right - rect.left >= ButtonEditor::kMinButtonSide &&
         rect.bottom - rect.top >= ButtonEditor::kMinButtonSide;
}

}  // namespace

void ButtonEditor::Enter(PhoneDefinition& definition) {
  // The copy is stored while the live list keeps being edited.
  definition.saved_buttons = definition.buttons;
  Select(nullptr);
}

void ButtonEditor::Accept(PhoneDefinition& definition) {
  // Cancel comes first to end any drag, so a pending tracker rectangle is dropped rather than
  // written.
  Cancel();
  definition.saved_buttons.reset();
  definition.modified = 1;
  Select(nullptr);
}

void ButtonEditor::Undo(PhoneDefinition& definition) {
  Cancel();
  // The selection is cleared before the list is replaced, because selected_ points into the list
  // that the move assignment destroys.
  Select(nullptr);
  if (definition.saved_buttons) definition.buttons = std::move(*definition.saved_buttons);
  definition.saved_buttons.reset();
}

void ButtonEditor::Press(PhoneDefinition& definition, QPoint point) {
  if (dragging()) return;
  std::optional<int> handle;
  if (selected_) handle = SkinWindow::HandleAt(selected_->rect, point);
  if (!handle) {
    PhoneButton* button = definition.buttons.FindAt(point.x(), point.y());
    Select(button);
    // A press on a button outside its handles moves the whole button (handle 8); a press on empty
    // skin has just cleared the selection.
    if (button) handle = 8;
  }
  start_ = point;
  if (handle) {
    drag_ = Drag::kTracker;
    handle_ = *handle;
    // Each move is applied to original_ using the total offset from start_, so a rejected position
    // does not shift later ones.
    original_ = accepted_ = selected_->rect;
  } else {
    drag_ = Drag::kRubberBand;
    band_taken_ = false;
    accepted_ = {point.x(), point.y(), point.x(), point.y()};
  }
  ShowTracker();
}

void ButtonEditor::Move(const PhoneDefinition& definition, QPoint point, QSize skin) {
  if (drag_ == Drag::kNone || !InsideSkin(point, skin)) return;
  if (drag_ == Drag::kTracker) {
    const ButtonRect moved = Moved(original_, handle_, point - start_);
    // A rejected position keeps the last accepted one, so a dragged button stops at other buttons
    // and at the minimum size.
    if (LargeEnough(moved) && !definition.buttons.Overlaps(moved, selected_)) accepted_ = moved;
  } else {
    // The band is normalised: a start of (10,10) with the pointer at (4,20) gives {4,10,10,20}.
    const ButtonRect band{std::min(start_.x(), point.x()), std::min(start_.y(), point.y()),
                          std::max(start_.x(), point.x()), std::max(start_.y(), point.y())};
    if (!definition.buttons.Overlaps(band, nullptr)) {
      accepted_ = band;
      band_taken_ = true;
    }
  }
  ShowTracker();
}

void ButtonEditor::Release(PhoneDefinition& definition) {
  if (drag_ == Drag::kTracker) {
    selected_->rect = accepted_;
  } else if (drag_ == Drag::kRubberBand) {
    // A band that was never accepted, or is under 7 pixels on either side, adds nothing and leaves
    // no selection. An added band becomes a key button through Add.
    Select(band_taken_ && LargeEnough(accepted_) ? &definition.buttons.Add(accepted_) : nullptr);
  }
  drag_ = Drag::kNone;
  ShowTracker();
}

void ButtonEditor::Cancel() {
  // A cancelled tracker drag keeps its selection, and the button's rectangle stays unchanged.
  if (drag_ == Drag::kRubberBand) Select(nullptr);
  drag_ = Drag::kNone;
  ShowTracker();
}

PhoneButton* ButtonEditor::SelectAt(PhoneDefinition& definition, QPoint point) {
  Cancel();
  Select(definition.buttons.FindAt(point.x(), point.y()));
  ShowTracker();
  return selected_;
}

bool ButtonEditor::DeleteSelected(PhoneDefinition& definition) {
  // Refused during a drag, because Release would write through selected_.
  if (!selected_ || dragging()) return false;
  definition.buttons.Remove(selected_);
  Select(nullptr);
  return true;
}

std::optional<int> ButtonEditor::HandleUnder(QPoint point) const {
  if (!selected_) return std::nullopt;
  return SkinWindow::HandleAt(selected_->rect, point);
}

void ButtonEditor::Select(PhoneButton* button) {
  selected_ = button;
  ShowTracker();
}

void ButtonEditor::ShowTracker() {
  std::optional<ButtonRect> selected;
  // During a tracker drag the tracker shows the accepted position, not the rectangle stored in the
  // button.
  if (selected_) selected = drag_ == Drag::kTracker ? accepted_ : selected_->rect;
  std::optional<ButtonRect> outline;
  if (drag_ == Drag::kTracker || (drag_ == Drag::kRubberBand && band_taken_)) outline = accepted_;
  skin_.SetTracker(selected, outline);
}

}  // namespace zephyra::device
