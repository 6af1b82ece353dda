// The navigation roller: dragging scrolls one step per 11 pixels, measured
// from the point of the last step; a press and release that moved less than
// 8 pixels selects, a drag that scrolled never does.
#include <QTest>

#include "window_fixture.h"

namespace zephyra::device::testing {
namespace {

struct RollerCase {
  const char* what;
  std::vector<int> moves;  // y positions the mouse passes, from y 70
  std::vector<std::string> events;
};

TEST_F(DeviceWindowTest, TheRollerScrollsAndSelects) {
  OpenWithDeck();
  auto steps = [](int from, int to) {
    std::vector<int> ys;
    for (int y = from; y != to; y += to > from ? 1 : -1) ys.push_back(y + (to > from ? 1 : -1));
    return ys;
  };
  const RollerCase cases[] = {
      {"upwards in small steps over 25 pixels", steps(70, 45), {"Scroll Up", "Scroll Up"}},
      {"upwards in one jump of 25 pixels", {45}, {"Scroll Up"}},
      {"downwards in small steps over 12 pixels", steps(70, 82), {"Scroll Down"}},
      {"back and forth by 10 pixels, ending where it began", {60, 70}, {"Select Item"}},
      {"no movement", {}, {"Select Item"}},
      {"7 pixels", {63}, {"Select Item"}},
      {"8 pixels", {62}, {}},
      {"10 pixels down", {80}, {}},
  };
  for (const RollerCase& c : cases) {
    SCOPED_TRACE(c.what);
    log_.events.clear();
    Press({50, 70});
    for (const int y : c.moves) Move({50, y});
    Release({50, c.moves.empty() ? 70 : c.moves.back()});
    EXPECT_EQ(log_.events, c.events);
  }
}

TEST_F(DeviceWindowTest, RollerStepsClickNotButTheSelectDoes) {
  OpenWithDeck();
  Press({50, 70});
  Move({50, 58});
  Release({50, 58});
  EXPECT_TRUE(sounds_.sounds.empty());
  Click({50, 70});
  EXPECT_EQ(sounds_.sounds, std::vector<int>{25510});
}

TEST_F(DeviceWindowTest, EscapeAndTheRightButtonEndTheDrag) {
  OpenWithDeck();
  Press({50, 70});
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  EXPECT_EQ(log_.events, std::vector<std::string>{"Select Item"});
  log_.events.clear();
  Move({50, 40});  // the drag is over: no scrolling
  EXPECT_TRUE(log_.events.empty());

  Press({50, 70});
  Move({50, 58});
  Release({50, 58}, Qt::RightButton);
  Move({50, 20});
  EXPECT_EQ(log_.events, std::vector<std::string>{"Scroll Up"});
}

}  // namespace
}  // namespace zephyra::device::testing
