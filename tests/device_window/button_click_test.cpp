// Clicks on the skin: the button under the mouse (the later one where two
// overlap) sends its event with its sound; nothing acts before a deck is
// loaded; a pen phone sends every click to its display.
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>

#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

// One click position with the events and sounds it must produce, in order; empty vectors mean the
// click does nothing.
struct ClickCase {
  const char* what;
  QPoint at;
  std::vector<std::string> events;
  std::vector<int> sounds;
};

TEST_F(DeviceWindowTest, AClickSendsTheEventOfTheButtonUnderTheMouse) {
  OpenWithDeck();
  // The point (22,55) lies in both KeyPad 1 and KeyPad 2, and (35,55) lies on KeyPad 2's excluded
  // right edge. The display and a button without an event take clicks silently.
  const ClickCase cases[] = {
      {"KeyPad 1 alone", {12, 55}, {"KeyPad 1"}, {25501}},
      {"overlap: the later button", {22, 55}, {"KeyPad 2"}, {25502}},
      {"KeyPad 2 alone", {30, 55}, {"KeyPad 2"}, {25502}},
      {"right edge lies outside", {35, 55}, {}, {}},
      {"left softkey", {10, 95}, {"accept"}, {25510}},
      {"button without an event", {32, 100}, {}, {}},
      {"the display", {40, 20}, {}, {}},
      {"no button", {75, 115}, {}, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both logs are cleared so each case is checked on its own.
    log_.events.clear();
    sounds_.sounds.clear();
    Click(c.at);
    EXPECT_EQ(log_.events, c.events);
    EXPECT_EQ(sounds_.sounds, c.sounds);
  }
}

TEST_F(DeviceWindowTest, ADoubleClickIsAClickToo) {
  OpenWithDeck();
  Press({12, 55});
  Release({12, 55});
  // A double click followed by its release counts as a second press, so KeyPad 1 is sent twice.
  SendMouse(QEvent::MouseButtonDblClick, {12, 55});
  Release({12, 55});
  EXPECT_EQ(log_.events, (std::vector<std::string>{"KeyPad 1", "KeyPad 1"}));
}

TEST_F(DeviceWindowTest, ClicksBeforeAnyDeckDoNothing) {
  Open();
  ASSERT_FALSE(view_->has_deck());
  for (const QPoint at : {QPoint(12, 55), QPoint(50, 60), QPoint(40, 20)}) Click(at);
  EXPECT_TRUE(log_.events.empty());
  EXPECT_TRUE(sounds_.sounds.empty());
  // Without a deck the display stays hidden as well.
  EXPECT_FALSE(view_->skin().display().isVisibleTo(view_.get()));
}

TEST_F(DeviceWindowTest, APenPhoneSendsClicksToTheDisplayNotToTheButtons) {
  OpenWithDeck(DeviceView::kPenEngine);
  Click({12, 55});  // on "KeyPad 1": 2 pixels right of, 45 below the display's corner
  Click({40, 20});
  EXPECT_TRUE(log_.events.empty());
  EXPECT_TRUE(sounds_.sounds.empty());
  ASSERT_EQ(log_.clicks.size(), 2u);
  // Each click reaches the engine as its offset from the display's corner at (10,10), times 15.
  // For example, (40,20) gives the offset (30,10), which becomes (450,150).
  EXPECT_EQ(log_.clicks[0].x, 2 * 15);
  EXPECT_EQ(log_.clicks[0].y, 45 * 15);
  EXPECT_EQ(log_.clicks[1].x, 30 * 15);
  EXPECT_EQ(log_.clicks[1].y, 10 * 15);
}

TEST_F(DeviceWindowTest, AFailedLoadEmptiesThePhone) {
  OpenWithDeck();
  // SetAbortNext makes the next load fail, which must drop both the deck and the display's engine,
  // so clicks stop.
  source_.SetAbortNext(true);
  view_->LoadLocation("gone.wml");
  EXPECT_FALSE(view_->has_deck());
  EXPECT_EQ(view_->skin().display().engine(), nullptr);
  Click({12, 55});
  EXPECT_TRUE(log_.events.empty());
}

TEST_F(DeviceWindowTest, TheCursorIsAHandOverKeysOnly) {
  OpenWithDeck();
  struct CursorCase {
    QPoint at;
    Qt::CursorShape shape;
  };
  // Only a key button gets the hand cursor; the display and the empty skin keep the arrow.
  for (const CursorCase& c : {CursorCase{{12, 55}, Qt::PointingHandCursor}, CursorCase{{40, 20}, Qt::ArrowCursor},
                              CursorCase{{75, 115}, Qt::ArrowCursor}}) {
    Move(c.at);
    EXPECT_EQ(view_->viewport()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(DeviceWindowTest, AKeyShowsItsToolTip) {
  OpenWithDeck();
  view_->show();
  auto ask = [this](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, view_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view_->viewport(), &help);
    // An empty string means no tip was shown, either because the event was not accepted or because
    // the tooltip is hidden.
    return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(ask({75, 115}), QString());
  EXPECT_EQ(ask({12, 55}), QStringLiteral("Taste 1"));
}

}  // namespace
}  // namespace zephyra::device::testing
