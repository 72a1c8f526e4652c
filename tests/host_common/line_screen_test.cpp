// Line output as a DOS screen: written at the cursor in light grey, wrapping at
// the last column, scrolling at the bottom row; every byte shown as a glyph.

#include "host/common/line_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::common::LineScreen;

// Reads one row back through View(), whose cells lie row after row, and drops the trailing blanks.
// On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is "".
std::string Row(const LineScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < host::kTextColumns; ++column)
    text += static_cast<char>(screen.View().cells[row * host::kTextColumns + column].character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(LineScreen, WritesLinesAtTheCursorAndWrapsAtTheLastColumn) {
  LineScreen screen;
  EXPECT_TRUE(screen.empty());
  screen.Write("\nFirst\n");
  // The 80 x's fill row 2 and the y wraps to row 3, which leaves the cursor at column 1.
  screen.Write(std::string(80, 'x') + "y");
  EXPECT_FALSE(screen.empty());
  EXPECT_EQ(Row(screen, 0), "");
  EXPECT_EQ(Row(screen, 1), "First");
  EXPECT_EQ(Row(screen, 2), std::string(80, 'x'));
  EXPECT_EQ(Row(screen, 3), "y");
  const host::ScreenView view = screen.View();
  EXPECT_EQ(view.cursor_column, 1);
  EXPECT_EQ(view.cursor_row, 3);
  EXPECT_EQ(view.cells[host::kTextColumns].attribute, 0x07);
}

TEST(LineScreen, ScrollsAtTheBottomAndShowsControlBytesAsGlyphs) {
  LineScreen screen;
  for (int line = 1; line <= 26; ++line) screen.Write("line " + std::to_string(line) + "\n");
  EXPECT_EQ(Row(screen, 0), "line 3");
  EXPECT_EQ(Row(screen, 23), "line 26");
  EXPECT_EQ(Row(screen, 24), "");
  // Unlike '\n', '\r' takes a cell here and does not send the cursor back to column 0.
  screen.Write(std::string("\x03\x1b\r", 3));
  EXPECT_EQ(screen.View().cells[24 * host::kTextColumns + 0].character, 3);
  EXPECT_EQ(screen.View().cells[24 * host::kTextColumns + 1].character, 27);
  EXPECT_EQ(screen.View().cells[24 * host::kTextColumns + 2].character, '\r');
}

}  // namespace
