// The buttons of a phone skin: rectangles in skin pixels, each sending a
// named key event when clicked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

namespace zephyra::device {

inline constexpr int kButtonKey = 1;
inline constexpr int kButtonDisplay = 2;

struct ButtonRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  // The right and bottom edges lie outside.
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // Whether the two rectangles share at least one pixel.
  bool Intersects(const ButtonRect& other) const;
  bool operator==(const ButtonRect&) const = default;
};

struct PhoneButton {
  int type = kButtonKey;
  ButtonRect rect;
  std::optional<std::string> event;
  std::optional<std::string> delayed_event;  // kept with the button, not sent
  std::optional<std::string> tool_tip;
};

// The buttons of a definition. A button read or added goes to the front, so
// the list runs from the last button read to the first; copying the list
// copies every button in the same order.
class PhoneButtonList {
 public:
  using iterator = std::list<PhoneButton>::iterator;
  using const_iterator = std::list<PhoneButton>::const_iterator;

  // A new key button with the rectangle, put at the front.
  PhoneButton& Add(const ButtonRect& rect);

  // Unlinks and destroys the button; false when it is not in this list.
  bool Remove(const PhoneButton* button);

  void Clear() { buttons_.clear(); }

  // The first button in list order whose rectangle contains the point (the
  // one read later where buttons overlap).
  const PhoneButton* FindAt(std::int32_t x, std::int32_t y) const;
  PhoneButton* FindAt(std::int32_t x, std::int32_t y);

  // The first button of the display type.
  const PhoneButton* FindDisplay() const;
  PhoneButton* FindDisplay();

  // Whether the rectangle shares a pixel with any button other than `except`.
  bool Overlaps(const ButtonRect& rect, const PhoneButton* except) const;

  std::size_t size() const { return buttons_.size(); }
  bool empty() const { return buttons_.empty(); }
  iterator begin() { return buttons_.begin(); }
  iterator end() { return buttons_.end(); }
  const_iterator begin() const { return buttons_.begin(); }
  const_iterator end() const { return buttons_.end(); }
  PhoneButton& front() { return buttons_.front(); }
  const PhoneButton& front() const { return buttons_.front(); }

 private:
  std::list<PhoneButton> buttons_;
};

}  // namespace zephyra::device
