#pragma once
// The 80 x 25 colour text console as the PC's CRT services drive it: a text
// window, a cursor, a current attribute, writing with wrap and scroll.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/text_cell.hpp"

namespace pc {

inline constexpr int kTextColumns = base::kTextColumns;
inline constexpr int kTextRows = base::kTextRows;

class TextConsole {
 public:
  TextConsole();

  // Blank screen, whole-screen window, cursor home, light grey on black: the
  // state of a freshly set 80 x 25 text mode.
  void Reset();

  // 1-based, corners included; ignored when off the screen or reversed.
  void SetWindow(int x1, int y1, int x2, int y2);
  void ClearWindow();
  // Relative to the window; ignored outside it.
  void GoToCell(int column, int row);
  void SetTextColour(int colour);
  void SetTextBackground(int colour);
  // Every byte of `text` is shown as its glyph; `line_end` then moves the cursor
  // to the start of the next line of the window.
  void Write(std::string_view text, bool line_end);

  const base::TextCell& Cell(int column, int row) const {  // 1-based screen cell
    return cells_[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
  const base::TextCell* cells() const { return cells_.data(); }
  std::uint8_t attribute() const { return attribute_; }
  // Cursor and window corners, 1-based screen positions.
  int cursor_column() const { return window_x1_ + cursor_x_ + 1; }
  int cursor_row() const { return window_y1_ + cursor_y_ + 1; }
  int window_x1() const { return window_x1_ + 1; }
  int window_y1() const { return window_y1_ + 1; }
  int window_x2() const { return window_x2_ + 1; }
  int window_y2() const { return window_y2_ + 1; }

  // Cursor shape as the display BIOS keeps it: start and end scan lines; bit 5
  // of the start line hides the cursor.
  std::uint8_t cursor_start = 6;
  std::uint8_t cursor_end = 7;
  bool cursor_visible() const { return (cursor_start & 0x20) == 0; }

  bool dirty = true;

 private:
  void NewLine();
  void ScrollUp();
  base::TextCell& At(int x, int y) {  // 0-based screen cell
    return cells_[static_cast<std::size_t>(y * kTextColumns + x)];
  }

  std::array<base::TextCell, kTextColumns * kTextRows> cells_{};
  // 0-based window corners and cursor position relative to the window.
  int window_x1_ = 0, window_y1_ = 0, window_x2_ = kTextColumns - 1, window_y2_ = kTextRows - 1;
  int cursor_x_ = 0, cursor_y_ = 0;
  std::uint8_t attribute_ = 0x07;
};

}  // namespace pc
