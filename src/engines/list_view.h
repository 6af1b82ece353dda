// The cursor of a list screen (the select list, the options menu) and the
// first entry its rows show.
#pragma once

#include <cstddef>

namespace zephyra::engines {

struct ListView {
  std::size_t cursor = 0;         // the entry under the cursor, from 0
  std::size_t first_visible = 0;  // the entry on the top row

  // Moves the cursor one entry up (-1) or down (+1) among `count` entries;
  // at either end it stays.
  void Move(int step, std::size_t count) {
    if (step < 0 && cursor > 0) --cursor;
    if (step > 0 && cursor + 1 < count) ++cursor;
  }
  // Scrolls so that the cursor stands on one of `rows` rows.
  void Follow(std::size_t rows) {
    if (cursor < first_visible) first_visible = cursor;
    if (rows > 0 && cursor >= first_visible + rows) first_visible = cursor - rows + 1;
  }
};

}  // namespace zephyra::engines
