// The edit mode of the buttons: moving and resizing with the tracker under
// the overlap and size rules, new buttons from the rubber band, deleting,
// and keeping or undoing the edits when the mode is left.
#include <QTest>

#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

// Rectangles in list order, front first, so two lists can be compared whole.
std::vector<ButtonRect> Rects(const PhoneButtonList& buttons) {
  std::vector<ButtonRect> rects;
  for (const PhoneButton& button : buttons) rects.push_back(button.rect);
  return rects;
}

// The accept button's rectangle as the fixture's definition has it; the points (12,97) and
// (12,100) both lie inside it.
const ButtonRect kAccept{10, 95, 25, 105};

class EditModeTest : public DeviceWindowTest {
 protected:
  void SetUp() override {
    Open();
    // Every question asked on leaving edit mode is counted and answered with answer_, which starts
    // as kYes.
    view_->SetChangeQuestion([this](QWidget*) {
      ++questions_;
      return answer_;
    });
    // Taken before edit mode starts, so a No answer can be checked against it.
    original_ = Rects(definition_.buttons);
    ASSERT_TRUE(view_->SetEditMode(true));
  }

  // The accept button after a drag from `from` through `moves`.
  ButtonRect Drag(QPoint from, std::vector<QPoint> moves) {
    Press(from);
    for (const QPoint to : moves) Move(to);
    Release(moves.empty() ? from : moves.back());
    // The point (12,100) lies inside the accept button at every place the cases move it to, so the
    // button is found again after each drag. An empty rectangle comes back if no button is there.
    const PhoneButton* accept = definition_.buttons.FindAt(12, 100);
    return accept ? accept->rect : ButtonRect{};
  }

  ChangeAnswer answer_ = ChangeAnswer::kYes;
  int questions_ = 0;
  std::vector<ButtonRect> original_;
};

TEST_F(EditModeTest, TheTrackerMovesAndResizesUnderTheRules) {
  struct Case {
    const char* what;
    QPoint from;
    std::vector<QPoint> moves;
    ButtonRect result;
  };
  // Each drag starts where the previous case left the button. Moves count from the press point,
  // not from the previous move: in the fourth case the refused jump to (35,100) is dropped, and
  // the move to (16,100) shifts the button by one, giving {11,95,26,105}. The right handle may
  // bring the width down to 7 (17 - 10) but not to 6.
  const Case cases[] = {
      {"move down by 3", {15, 100}, {{15, 103}}, {10, 98, 25, 108}},
      {"move back", {15, 101}, {{15, 98}}, kAccept},
      {"onto another button: refused", {15, 100}, {{35, 100}}, kAccept},
      {"refused move, then an allowed one", {15, 100}, {{35, 100}, {16, 100}}, {11, 95, 26, 105}},
      {"move back", {16, 100}, {{15, 100}}, kAccept},
      {"bottom-right handle", {25, 105}, {{28, 112}}, {10, 95, 28, 112}},
      {"bottom-right handle back", {28, 112}, {{25, 105}}, kAccept},
      {"right handle: 7 pixels wide", {25, 100}, {{17, 100}}, {10, 95, 17, 105}},
      {"right handle: 6 pixels wide refused", {17, 100}, {{16, 100}}, {10, 95, 17, 105}},
      {"right handle back", {17, 100}, {{25, 100}}, kAccept},
      {"mouse outside the skin: refused", {15, 100}, {{15, 125}}, kAccept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Drag(c.from, c.moves), c.result);
  }
  EXPECT_TRUE(log_.events.empty());  // nothing reaches the phone in edit mode
}

TEST_F(EditModeTest, EscapeAndTheRightButtonCancelADrag) {
  Press({15, 100});
  Move({15, 103});
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  Release({15, 103});
  // The point (12,97) lies only inside the unmoved rectangle, so finding the button there shows
  // the drag was undone.
  EXPECT_EQ(definition_.buttons.FindAt(12, 97)->rect, kAccept);

  Press({15, 100});
  Move({15, 103});
  Press({15, 103}, Qt::RightButton);
  Release({15, 103});
  EXPECT_EQ(definition_.buttons.FindAt(12, 97)->rect, kAccept);
}

TEST_F(EditModeTest, TheRubberBandMakesNewButtons) {
  Press({50, 100});
  Move({55, 104});
  Move({60, 110});
  Release({60, 110});
  // The fixture's six buttons plus the new one. It is at the front, has no event and is selected.
  ASSERT_EQ(definition_.buttons.size(), 7u);
  EXPECT_EQ(definition_.buttons.front().rect, (ButtonRect{50, 100, 60, 110}));
  EXPECT_EQ(definition_.buttons.front().type, kButtonKey);
  EXPECT_FALSE(definition_.buttons.front().event.has_value());
  EXPECT_EQ(view_->editor().selected(), &definition_.buttons.front());

  // Over another button: refused, so nothing is made and nothing stays selected.
  Press({50, 95});
  // The band from (50,95) to (38,99) reaches into another button.
  Move({38, 99});
  Release({38, 99});
  EXPECT_EQ(definition_.buttons.size(), 7u);
  EXPECT_EQ(view_->editor().selected(), nullptr);

  // Smaller than 7 by 7.
  Press({65, 100});
  Move({71, 106});
  Release({71, 106});
  EXPECT_EQ(definition_.buttons.size(), 7u);

  // A band that grew until it would overlap keeps its last allowed size.
  Press({72, 10});
  Move({79, 20});
  // Widening leftwards to 65 would cover the display, whose button ends at x 70, so the band keeps
  // the 7 by 10 size it had at (79,20).
  Move({65, 20});
  Release({65, 20});
  ASSERT_EQ(definition_.buttons.size(), 8u);
  EXPECT_EQ(definition_.buttons.front().rect, (ButtonRect{72, 10, 79, 20}));
}

TEST_F(EditModeTest, ADoubleClickAsksForTheButtonsProperties) {
  std::vector<const PhoneButton*> asked;
  view_->SetButtonProperties([&asked](PhoneButton* button) { asked.push_back(button); });
  Press({15, 100});
  Release({15, 100});
  // The double click on the accept button hands that very button to the properties callback once
  // and selects it.
  SendMouse(QEvent::MouseButtonDblClick, {15, 100});
  Release({15, 100});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], definition_.buttons.FindAt(15, 100));
  EXPECT_EQ(view_->editor().selected(), asked[0]);
}

TEST_F(EditModeTest, DeleteRemovesTheSelectedButton) {
  // Nothing is selected yet, so this call removes nothing.
  view_->DeleteSelectedButton();
  EXPECT_EQ(definition_.buttons.size(), 6u);
  Click({15, 100});
  view_->DeleteSelectedButton();
  EXPECT_EQ(definition_.buttons.size(), 5u);
  EXPECT_EQ(definition_.buttons.FindAt(12, 97), nullptr);
}

TEST_F(EditModeTest, NoPutsTheSavedButtonsBack) {
  Drag({15, 100}, {{15, 103}});
  Click({50, 100});
  view_->DeleteSelectedButton();
  // No throws the edits away: it puts back the rectangles saved at entry, leaves modified at 0,
  // and drops the saved copy and the selection.
  answer_ = ChangeAnswer::kNo;
  EXPECT_FALSE(view_->SetEditMode(false));
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(Rects(definition_.buttons), original_);
  EXPECT_EQ(definition_.modified, 0);
  EXPECT_FALSE(definition_.saved_buttons.has_value());
  EXPECT_EQ(view_->editor().selected(), nullptr);
}

TEST_F(EditModeTest, YesKeepsTheEditsAndCancelStays) {
  Drag({15, 100}, {{15, 103}});
  answer_ = ChangeAnswer::kCancel;
  // Cancel keeps edit mode on and SetEditMode reports true. After Yes or No it reports false,
  // matching whether edit mode is still on.
  EXPECT_TRUE(view_->SetEditMode(false));
  EXPECT_TRUE(view_->edit_mode());
  answer_ = ChangeAnswer::kYes;
  EXPECT_FALSE(view_->SetEditMode(false));
  EXPECT_EQ(questions_, 2);
  EXPECT_EQ(definition_.buttons.FindAt(12, 100)->rect, (ButtonRect{10, 98, 25, 108}));
  // Yes keeps the moved rectangle and counts one modification.
  EXPECT_EQ(definition_.modified, 1);
  EXPECT_FALSE(definition_.saved_buttons.has_value());
  EXPECT_EQ(view_->editor().selected(), nullptr);
}

TEST_F(EditModeTest, TheDisplayFollowsItsButtonWhenTheEditsAreKept) {
  view_->SetEditMode(false);
  view_->LoadLocation("deck.wml");
  ASSERT_TRUE(view_->SetEditMode(true));
  Click({40, 20});              // selects the display
  // The display's button spans x 10 to 70, so its right handle sits at x 70. Dragging it to 66
  // leaves a width of 56, which the display takes on when edit mode is left.
  Drag({70, 25}, {{66, 25}});  // its right handle
  view_->SetEditMode(false);
  EXPECT_EQ(view_->skin().display().geometry(), QRect(10, 10, 56, 30));
}

TEST_F(EditModeTest, TrackerCursorsFollowTheHandles) {
  Click({15, 100});
  struct Case {
    QPoint at;
    Qt::CursorShape shape;
  };
  // Corners give the diagonal cursors, edge middles give the straight ones and the inside gives
  // the move cursor. Off the selected button, even over another key, the arrow stays.
  for (const Case& c : {Case{{10, 95}, Qt::SizeFDiagCursor}, Case{{25, 95}, Qt::SizeBDiagCursor},
                        Case{{17, 95}, Qt::SizeVerCursor}, Case{{25, 100}, Qt::SizeHorCursor},
                        Case{{15, 100}, Qt::SizeAllCursor}, Case{{50, 110}, Qt::ArrowCursor},
                        Case{{12, 55}, Qt::ArrowCursor}}) {
    Move(c.at);
    EXPECT_EQ(view_->viewport()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
  }
}

}  // namespace
}  // namespace zephyra::device::testing
