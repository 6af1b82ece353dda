/*
 * Implements lookup and editing for the button list on top of a std::list. Elements of a std::list
 * keep their addresses while others are added or removed, so a PhoneButton pointer from Add or
 * FindAt stays valid until that button is removed or the list is cleared or replaced. Every search
 * walks from the front, so the most recently added button is found first.
 */
#include "device/phone_button.h"

#include <algorithm>
#include <utility>

namespace zephyra::device {

bool ButtonRect::Intersects(const ButtonRect& other) const {
  // The comparisons are strict, so touching edges do not intersect: a right edge of 10 against
  // another left edge of 10 gives 10 < 10, which is false.
  return std::max(left, other.left) < std::min(right, other.right) &&
         std::max(top, other.top) < std::min(bottom, other.bottom);
}

PhoneButton& PhoneButtonList::Add(const ButtonRect& rect) {
  PhoneButton& button = buttons_.emplace_front();
  button.rect = rect;
  return button;
}

bool PhoneButtonList::Remove(const PhoneButton* button) {
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
    // Buttons are matched by address only, so a pointer into another list, or null, finds nothing
    // and the call returns false.
    if (&*it == button) {
      buttons_.erase(it);
      return true;
    }
  }
  return false;
}

const PhoneButton* PhoneButtonList::FindAt(std::int32_t x, std::int32_t y) const {
  for (const PhoneButton& button : buttons_) {
    if (button.rect.Contains(x, y)) return &button;
  }
  return nullptr;
}

PhoneButton* PhoneButtonList::FindAt(std::int32_t x, std::int32_t y) {
  // The non-const overload reuses the const search and casts the result back, which is allowed
  // because this object was reached without const.
  return const_cast<PhoneButton*>(std::as_const(*this).FindAt(x, y));
}

const PhoneButton* PhoneButtonList::FindDisplay() const {
  for (const PhoneButton& button : buttons_) {
    if (button.type == kButtonDisplay) return &button;
  }
  return nullptr;
}

PhoneButton* PhoneButtonList::FindDisplay() {
  return const_cast<PhoneButton*>(std::as_const(*this).FindDisplay());
}

bool PhoneButtonList::Overlaps(const ButtonRect& rect, const PhoneButton* except) const {
  for (const PhoneButton& button : buttons_) {
    // With except null, every button is checked.
    if (&button != except && button.rect.Intersects(rect)) return true;
  }
  return false;
}

}  // namespace zephyra::device
