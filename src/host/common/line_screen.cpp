/*
 * Keeps a grid of text cells and a cursor that Write advances, with NewLine moving down or
 * scrolling; View exposes the grid without copying it.
 */
#include "host/common/line_screen.hpp"

#include <algorithm>

namespace host::common {

void LineScreen::NewLine() {
  column_ = 0;
  if (row_ < kTextRows - 1) {
    ++row_;
    return;
  }
  // On the bottom row the cursor stays put and the rows move up instead, the top one being lost.
  std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kTextColumns, cells_.end(), TextCell{});
}

void LineScreen::Write(std::string_view cp437_bytes) {
  written_ = true;
  for (const char c : cp437_bytes) {
    // As a full row has already wrapped, 80 characters followed by '\n' leave an empty row.
    if (c == '\n') {
      NewLine();
      continue;
    }
    cells_[static_cast<std::size_t>(row_ * kTextColumns + column_)] = {static_cast<std::uint8_t>(c),
                                                                       0x07};
    // The cursor wraps as soon as the last column is written.
    if (++column_ == kTextColumns) NewLine();
  }
}

ScreenView LineScreen::View() const {
  ScreenView view;
  view.mode = ScreenView::Mode::kText;
  view.cells = cells_.data();
  view.cursor_column = column_;
  view.cursor_row = row_;
  view.cursor_visible = true;
  return view;
}

}  // namespace host::common
