/*
 * Brings a kept picture of the text screen up to date cell by cell and records the rectangle that
 * was touched. The cursor cell and blink phase of one call are stored for the next, which compares
 * against them to find the cells to draw again.
 */
#include "host/common/text_screen_renderer.hpp"

#include <algorithm>

namespace host::common {

const std::uint32_t* TextScreenRenderer::Render(const ScreenView& text, base::BlinkPhase phase) {
  const int cursor_cell = CursorCell(text, phase);
  const bool blink_changed = phase.blinking_on != phase_.blinking_on;
  const ScreenRect cells = drawn_ ? base::Clip(text.changed, kTextColumns, kTextRows)
                                  : ScreenRect{0, 0, kTextColumns, kTextRows};
  int first_row = kTextRows, last_row = -1, first_column = kTextColumns, last_column = -1;
  for (int i = 0; i < kTextColumns * kTextRows; ++i) {
    const TextCell cell = text.cells[i];
    const int row = i / kTextColumns, column = i % kTextColumns;
    const bool in_change = column >= cells.x && column < cells.x + cells.w && row >= cells.y &&
                           row < cells.y + cells.h;
    // The cell the cursor left is drawn again to wipe the cursor off it, even when nothing else
    // there changed.
    if (!in_change && !(base::Blinks(cell.attribute) && blink_changed) && i != cursor_cell_ &&
        i != cursor_cell)
      continue;
    RenderTextCell(
        cell, phase.blinking_on,
        pixels_.data() + static_cast<std::ptrdiff_t>(row) * 16 * kTextModeWidth + column * 8,
        kTextModeWidth);
    first_row = std::min(first_row, row);
    last_row = std::max(last_row, row);
    first_column = std::min(first_column, column);
    last_column = std::max(last_column, column);
  }
  if (cursor_cell >= 0) RenderTextCursor(text, pixels_.data(), kTextModeWidth);
  // One rectangle around all redrawn cells, so it may cover untouched ones: columns 3 to 5 of row
  // 2 give x 24, y 32, 24 wide, 16 high.
  changed_ = last_row < 0
                 ? Region{}
                 : Region{first_column * 8, first_row * 16, (last_column - first_column + 1) * 8,
                          (last_row - first_row + 1) * 16};
  cursor_cell_ = cursor_cell;
  phase_ = phase;
  drawn_ = true;
  return pixels_.data();
}

}  // namespace host::common
