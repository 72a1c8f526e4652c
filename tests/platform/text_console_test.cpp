/*
 * Checks the cells, window, colours and cursor of a TextConsole, built anew for each test or table
 * row. Cell and the cursor getters use screen positions that count from 1, while GoToCell counts
 * from the window's corner. Window and colours persist between calls, so they are set before the
 * Write or ClearWindow that depends on them.
 */
#include "platform/text_console.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using pc::TextConsole;

// Both ends are included, so an expected string must also hold the blanks up to column `to`.
std::string Row(const TextConsole& c, int row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) s += static_cast<char>(c.Cell(x, row).character);
  return s;
}

TEST(TextConsole, WindowsOffTheScreenOrReversedAreRefused) {
  struct Case {
    int x1, y1, x2, y2;
    bool taken;
  };
  const Case cases[] = {
      {1, 1, 80, 25, true},  {10, 5, 20, 8, true},  {0, 1, 80, 25, false},
      {1, 0, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false},
      {20, 5, 10, 8, false}, {5, 9, 10, 8, false},  {7, 7, 7, 7, true},
  };
  for (const Case& c : cases) {
    TextConsole console;
    // A window unlike the full screen comes first, so that a refused call shows as 2 and 9 left
    // unchanged.
    console.SetWindow(2, 2, 9, 9);
    console.SetWindow(c.x1, c.y1, c.x2, c.y2);
    if (c.taken) {
      EXPECT_EQ(console.window_x1(), c.x1);
      EXPECT_EQ(console.window_y2(), c.y2);
      EXPECT_EQ(console.cursor_column(), c.x1);
      EXPECT_EQ(console.cursor_row(), c.y1);
    } else {
      EXPECT_EQ(console.window_x1(), 2) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
      EXPECT_EQ(console.window_y2(), 9);
    }
  }
}

TEST(TextConsole, GoToCellIsRelativeToTheWindowAndIgnoredOutsideIt) {
  TextConsole console;
  console.SetWindow(8, 2, 74, 23);
  console.GoToCell(20, 3);
  // The window's corner counts as cell 1: 8 + 20 - 1 = 27, and 2 + 3 - 1 = 4 for the row.
  EXPECT_EQ(console.cursor_column(), 27);
  EXPECT_EQ(console.cursor_row(), 4);
  console.GoToCell(50, 23);  // the window has only 22 rows
  EXPECT_EQ(console.cursor_column(), 27);
  // The window is 74 - 8 + 1 = 67 columns wide, so 68 is the first column outside it.
  console.GoToCell(68, 1);
  EXPECT_EQ(console.cursor_row(), 4);
  console.GoToCell(0, 1);
  EXPECT_EQ(console.cursor_column(), 27);
}

TEST(TextConsole, ClearFillsOnlyTheWindowInTheBackgroundColour) {
  TextConsole console;
  console.SetTextBackground(1);
  console.SetTextColour(14);
  // The background sits above the low four bits: 1 << 4 | 14 = 0x1E.
  EXPECT_EQ(console.attribute(), 0x1E);
  console.SetWindow(3, 3, 5, 4);
  console.ClearWindow();
  EXPECT_EQ(console.Cell(3, 3).attribute, 0x1E);
  EXPECT_EQ(console.Cell(5, 4).attribute, 0x1E);
  EXPECT_EQ(console.Cell(6, 4).attribute, 0x07);
  EXPECT_EQ(console.Cell(3, 5).attribute, 0x07);
}

TEST(TextConsole, WritingWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  TextConsole console;
  console.SetWindow(10, 5, 13, 6);  // 4 columns, 2 rows
  console.Write("abcdefg", false);
  EXPECT_EQ(Row(console, 5, 10, 13), "abcd");
  EXPECT_EQ(Row(console, 6, 10, 13), "efg ");
  console.Write("h", false);  // the last cell of the window: the window scrolls
  EXPECT_EQ(Row(console, 5, 10, 13), "efgh");
  EXPECT_EQ(Row(console, 6, 10, 13), "    ");
  EXPECT_EQ(console.cursor_row(), 6);
  EXPECT_EQ(console.cursor_column(), 10);
  // Columns 9 and 14 border the window, so text that spilled over or scrolled too widely would
  // show there.
  EXPECT_EQ(console.Cell(9, 5).character, ' ');
  EXPECT_EQ(console.Cell(14, 5).character, ' ');
}

TEST(TextConsole, LineEndGoesToTheNextLineAndControlBytesAreGlyphs) {
  TextConsole console;
  console.Write("", true);
  // The line feed inside the text is stored as a glyph; only the second argument ends the line.
  console.Write(std::string("a\x1b\n\x07", 4), true);
  EXPECT_EQ(console.Cell(1, 2).character, 'a');
  EXPECT_EQ(console.Cell(2, 2).character, 0x1B);
  EXPECT_EQ(console.Cell(3, 2).character, '\n');
  EXPECT_EQ(console.Cell(4, 2).character, 0x07);
  EXPECT_EQ(console.cursor_row(), 3);
  EXPECT_EQ(console.cursor_column(), 1);
}

TEST(TextConsole, WritingTheBottomRightCellOfTheScreenScrollsIt) {
  TextConsole console;
  console.GoToCell(1, 1);
  console.Write("top", false);
  console.GoToCell(80, 25);
  console.Write("x", false);
  // Written in row 25, then moved up one row by the scroll, which also pushed "top" off the
  // screen.
  EXPECT_EQ(console.Cell(80, 24).character, 'x');
  EXPECT_EQ(console.Cell(1, 1).character, ' ');
}

TEST(TextConsole, CursorHidesWithBitFiveOfItsStartLine) {
  TextConsole console;
  EXPECT_TRUE(console.cursor_visible());
  console.cursor_start |= 0x20;
  EXPECT_FALSE(console.cursor_visible());
}

}  // namespace
