/*
 * Unit tests for PhoneButtonList, the ordered list of skin buttons. Add puts each new button at
 * the front, so iteration and FindAt see the later button first where two overlap. Rectangles are
 * half-open: the left and top edges belong to a button and the right and bottom edges do not, and
 * FindAt and Overlaps both follow this. Copies are deep, and Remove takes only a button that lives
 * in the list it is called on.
 */
#include "device/phone_button.h"

#include <gtest/gtest.h>

namespace zephyra::device {
namespace {

TEST(PhoneButtonList, AddPutsButtonsInFrontAndFindsTheLaterOne) {
  PhoneButtonList list;
  PhoneButton& first = list.Add({0, 0, 50, 50});
  PhoneButton& second = list.Add({40, 40, 100, 100});
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(&list.front(), &second);
  EXPECT_EQ(first.type, kButtonKey);

  EXPECT_EQ(list.FindAt(45, 45), &second) << "in the overlap the button added later wins";
  EXPECT_EQ(list.FindAt(0, 0), &first);
  EXPECT_EQ(list.FindAt(49, 10), &first);
  // The first rectangle is {0,0,50,50}, so x runs from 0 to 49 and 50 already misses.
  EXPECT_EQ(list.FindAt(50, 10), nullptr) << "right edge lies outside";
  EXPECT_EQ(list.FindAt(10, 50), nullptr) << "bottom edge lies outside";
  EXPECT_EQ(list.FindAt(100, 99), nullptr);
  EXPECT_EQ(list.FindDisplay(), nullptr);
  first.type = kButtonDisplay;
  EXPECT_EQ(list.FindDisplay(), &first);
}

TEST(PhoneButtonList, Overlaps) {
  PhoneButtonList list;
  PhoneButton& a = list.Add({0, 0, 10, 10});
  list.Add({20, 0, 30, 10});
  struct Case {
    ButtonRect rect;
    const PhoneButton* except;
    bool want;
  };
  // The case {9,9,21,10} with a skipped still overlaps the second button, since both hold the
  // pixel at x 20 and y 9. The case {5,5,5,8} has zero width and so overlaps nothing.
  const Case cases[] = {
      {{5, 5, 15, 15}, nullptr, true},
      {{5, 5, 15, 15}, &a, false},
      {{10, 0, 20, 10}, nullptr, false},  // touching edges share no pixel
      {{9, 9, 21, 10}, &a, true},
      {{5, 5, 5, 8}, nullptr, false},     // an empty rectangle
      {{-5, -5, 100, 100}, nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.Overlaps(c.rect, c.except), c.want)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

TEST(PhoneButtonList, RemoveClearAndDeepCopy) {
  PhoneButtonList list;
  list.Add({0, 0, 1, 1}).event = "KeyPad 1";
  PhoneButton& middle = list.Add({1, 1, 2, 2});
  middle.event = "KeyPad 2";
  middle.tool_tip = "Zwei";
  list.Add({2, 2, 3, 3}).event = "KeyPad 3";

  // Editing the copy's front leaves the list's front unchanged, which shows that each button was
  // copied.
  PhoneButtonList copy = list;
  copy.front().event = "changed";
  std::vector<std::string> events;
  for (const PhoneButton& b : list) events.push_back(*b.event);
  EXPECT_EQ(events, (std::vector<std::string>{"KeyPad 3", "KeyPad 2", "KeyPad 1"}));
  events.clear();
  for (const PhoneButton& b : copy) events.push_back(*b.event);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "KeyPad 2", "KeyPad 1"}));
  EXPECT_EQ(std::next(copy.begin())->tool_tip, "Zwei");

  EXPECT_FALSE(copy.Remove(&middle)) << "a button of another list";
  EXPECT_TRUE(list.Remove(&middle));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.FindAt(1, 1), nullptr);
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(copy.size(), 3u);
}

}  // namespace
}  // namespace zephyra::device
