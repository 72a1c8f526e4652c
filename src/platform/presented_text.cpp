/*
 * Compares a new text screen with a private copy of the last one presented and reduces the
 * differences to a single bounding rectangle. ChangeOf only reads that copy, so Presented has to
 * follow each screen actually shown, or later comparisons run against stale cells.
 */
#include "platform/presented_text.hpp"

#include <algorithm>

namespace pc {
namespace {

host::ScreenRect CellRect(int column, int row) {
  return base::Clip({column, row, 1, 1}, host::kTextColumns, host::kTextRows);
}

}  // namespace

host::ScreenRect PresentedText::ChangeOf(const host::ScreenView& screen) const {
  if (!known_) return {0, 0, host::kTextColumns, host::kTextRows};
  host::ScreenRect change;
  for (int row = 0; row < host::kTextRows; ++row) {
    const host::TextCell* now = screen.cells + row * host::kTextColumns;
    const host::TextCell* then = cells_.data() + row * host::kTextColumns;
    if (std::equal(now, now + host::kTextColumns, then)) continue;
    // The row is known to differ here, so both scans stop without a bounds check; differences at
    // columns 3 and 7 give a width of 5.
    int first = 0, last = host::kTextColumns - 1;
    while (now[first] == then[first]) ++first;
    while (now[last] == then[last]) --last;
    change = base::Union(change, {first, row, last - first + 1, 1});
  }
  if (screen.cursor_column != cursor_column_ || screen.cursor_row != cursor_row_ ||
      screen.cursor_visible != cursor_visible_) {
    change = base::Union(change, CellRect(cursor_column_, cursor_row_));
    change = base::Union(change, CellRect(screen.cursor_column, screen.cursor_row));
  }
  return change;
}

void PresentedText::Presented(const host::ScreenView& screen) {
  std::copy(screen.cells, screen.cells + cells_.size(), cells_.begin());
  cursor_column_ = screen.cursor_column;
  cursor_row_ = screen.cursor_row;
  cursor_visible_ = screen.cursor_visible;
  known_ = true;
}

}  // namespace pc
