/*
 * Keeps a grid of character and attribute cells and changes it through a text window. The cursor
 * is stored relative to the window's corner, so Write adds the window origin, and SetWindow sends
 * the cursor home. Write wraps through NewLine, which calls ScrollUp once the cursor is on the
 * window's last row. Operations that alter cells, window or cursor position set dirty.
 */
#include "platform/text_console.hpp"

namespace pc {

TextConsole::TextConsole() {
  Reset();
}

void TextConsole::Reset() {
  attribute_ = 0x07;
  // Uses the attribute set just above, so that assignment has to come first.
  cells_.fill(base::TextCell{' ', attribute_});
  window_x1_ = 0;
  window_y1_ = 0;
  window_x2_ = kTextColumns - 1;
  window_y2_ = kTextRows - 1;
  cursor_x_ = 0;
  cursor_y_ = 0;
  dirty = true;
}

void TextConsole::SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kTextColumns || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  window_x1_ = x1 - 1;
  window_y1_ = y1 - 1;
  window_x2_ = x2 - 1;
  window_y2_ = y2 - 1;
  cursor_x_ = 0;
  cursor_y_ = 0;
  dirty = true;
}

void TextConsole::ClearWindow() {
  for (int y = window_y1_; y <= window_y2_; ++y)
    for (int x = window_x1_; x <= window_x2_; ++x) At(x, y) = {' ', attribute_};
  cursor_x_ = 0;
  cursor_y_ = 0;
  dirty = true;
}

void TextConsole::GoToCell(int column, int row) {
  if (column < 1 || row < 1 || column > window_x2_ - window_x1_ + 1 ||
      row > window_y2_ - window_y1_ + 1)
    return;
  cursor_x_ = column - 1;
  cursor_y_ = row - 1;
  dirty = true;
}

void TextConsole::SetTextColour(int colour) {
  // Background bits 4 to 6 stay; colour supplies bits 0 to 3 and bit 7, so 0x8E over 0x17 gives
  // 0x9E.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x8F));
}

void TextConsole::SetTextBackground(int colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void TextConsole::ScrollUp() {
  // Copying from the top down reads each row before it is overwritten; a one-row window skips this
  // and is only blanked.
  for (int y = window_y1_; y < window_y2_; ++y)
    for (int x = window_x1_; x <= window_x2_; ++x) At(x, y) = At(x, y + 1);
  for (int x = window_x1_; x <= window_x2_; ++x) At(x, window_y2_) = {' ', attribute_};
}

void TextConsole::NewLine() {
  cursor_x_ = 0;
  if (window_y1_ + cursor_y_ < window_y2_)
    ++cursor_y_;
  else
    ScrollUp();
}

void TextConsole::Write(std::string_view text, bool line_end) {
  for (char c : text) {
    At(window_x1_ + cursor_x_, window_y1_ + cursor_y_) = {static_cast<std::uint8_t>(c), attribute_};
    // The cursor wraps as soon as the last column is written, so writing the
    // window's bottom-right cell scrolls it.
    if (window_x1_ + ++cursor_x_ > window_x2_) NewLine();
  }
  if (line_end) NewLine();
  dirty = true;
}

}  // namespace pc
