#include "host/common/text_screen_renderer.hpp"

#include <algorithm>

namespace host::common {

const std::uint32_t* TextScreenRenderer::Render(const ScreenView& text, BlinkPhase phase) {
  const int cursor_cell = CursorCell(text, phase);
  const bool blink_changed = phase.blinking_on != phase_.blinking_on;
  int first_row = kTextRows, last_row = -1, first_column = kTextColumns, last_column = -1;
  for (int i = 0; i < kTextColumns * kTextRows; ++i) {
    const TextCell cell = text.cells[i];
    TextCell& drawn = cells_[static_cast<std::size_t>(i)];
    const bool blinks = (cell.attribute & 0x80) != 0;
    if (drawn_ && cell == drawn && !(blinks && blink_changed) && i != cursor_cell_ &&
        i != cursor_cell)
      continue;
    RenderTextCell(cell, phase.blinking_on,
                   pixels_.data() +
                       static_cast<std::ptrdiff_t>(i / kTextColumns) * 16 * kTextModeWidth +
                       (i % kTextColumns) * 8,
                   kTextModeWidth);
    drawn = cell;
    first_row = std::min(first_row, i / kTextColumns);
    last_row = std::max(last_row, i / kTextColumns);
    first_column = std::min(first_column, i % kTextColumns);
    last_column = std::max(last_column, i % kTextColumns);
  }
  if (cursor_cell >= 0) RenderTextCursor(text, pixels_.data(), kTextModeWidth);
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
